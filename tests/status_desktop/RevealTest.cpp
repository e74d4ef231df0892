#include "QXLogin/SSOLogin.h"
#include "status/SyncedItemModel.h"
#include "tests/support/Testing.h"
#include "tests/support/UrlRecorder.h"

namespace vantorel {
namespace {

TEST(RevealTest, ShowsOnlyWhatLiesInTheSignedInUsersDrive)
{
    const test::UrlRecorder fileManager;
    const LoginInfo login{.userKey = "u1", .user = {"Ann", "ann"}};
    SyncDomains::add(login.domain());
    const QString drive = login.domain().folder();
    test::writeFile(drive + "/early/a.txt", "text");
    test::writeFile(drive + "/plans/a.txt", "text");

    SyncedItemModel::revealInFinder("/early/a.txt");
    SSOLogin::shared().loginInfo.set(login);
    SyncedItemModel::revealInFinder("/../elsewhere");
    SyncedItemModel::revealInFinder("/plans/a.txt");

    ASSERT_EVENTUALLY(!fileManager.opened().isEmpty());
    EXPECT_EQ(fileManager.opened(), QStringList{QUrl::fromLocalFile(drive + "/plans").toEncoded()});
    EXPECT_EQ(test::logText().count("get user visible url failed!"), 1);
}

} // namespace
} // namespace vantorel
