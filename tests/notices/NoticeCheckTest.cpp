#include "Common/Device.h"
#include "Common/Localization.h"
#include "Parlowe/NoticeManager.h"
#include "Platform/system/Scheduler.h"
#include "tests/notices/NoticeFixture.h"

namespace vantorel::test {
namespace {

using testing::ElementsAre;

struct NoticeCheck : NoticeFixture {
    QStringList check()
    {
        viewModel.checkUpdateAndGeneralNotice();
        return take(2);
    }
};

TEST_F(NoticeCheck, AnnouncesTheNewestNoticeAndTheHighestNewerVersion)
{
    const std::vector<std::pair<QList<NoticeItem>, QStringList>> cases{
        {{}, {"general none", "update none"}},
        {{general("old", 1), general("new", 3), general("between", 2)}, {"general new", "update none"}},
        {{release("90.9"), release("90.10"), release("90.2")}, {"general none", "update 90.10"}},
        {{release("0.9", true), release(Device::appVersion(), true)}, {"general none", "update none"}},
        {{release("0.9", true), release("90")}, {"general none", "update 90"}},
        {{release("90", true), release("91"), general("news")}, {"general news", "forced 91"}},
    };
    for (const auto& [notices, expected] : cases) {
        serve(notices);
        EXPECT_EQ(check(), expected);
    }
}

TEST_F(NoticeCheck, AnswersOnceWhenTheListFailsOrHangs)
{
    using enum TestServer::Answer::Ending;
    const QByteArray list = toJson(NoticeList{{release("90", true)}});
    for (const TestServer::Answer& answer : {TestServer::Answer{.status = 500, .body = list},
                                             {.body = "<html>"},
                                             {.body = R"({"notices": [{"uuid": 7}]})"},
                                             {.body = list, .ending = cutOff}}) {
        server.answer("GET", NoticeList::path, answer);
        EXPECT_THAT(check(), ElementsAre("general none", "update none"));
    }

    Scheduler::shared().freeze();
    server.hold();
    viewModel.checkUpdateAndGeneralNotice();
    ASSERT_EVENTUALLY(server.requests().size() == 5);
    Scheduler::shared().advance(30s);
    EXPECT_THAT(take(2), ElementsAre("general none", "update none"));
}

TEST_F(NoticeCheck, ASignInFetchesOnceUnlessItsCheckFailed)
{
    const auto didLogin = [&] {
        NoticeManager::shared().clientAppDidLogin(
            [&](const QList<NoticeItem>& items) { viewModel.checkUpdateAndGeneralNotice(items); });
    };
    check();
    serve({release("90")});
    didLogin();
    EXPECT_THAT(take(2), ElementsAre("general none", "update 90"));

    check();
    didLogin();
    viewModel.getLastestNotice();
    EXPECT_THAT(take(1), ElementsAre("latest 90"));
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(NoticeCheck, AsksInTheUsersLanguageWithTheirCookies)
{
    check();
    signIn("ann");
    setAppLanguage("ko");
    viewModel.updateNoticeLanguage();
    check();

    const auto requests = server.requests();
    EXPECT_EQ(requests[0].parameter("language"), "en_US");
    EXPECT_FALSE(requests[0].headers.value("Cookie"));
    EXPECT_EQ(requests[1].parameter("language"), "ko_KR");
    EXPECT_EQ(requests[1].headers.value("Cookie"), "a=1; b=2");
}

TEST_F(NoticeCheck, ReadMarksAreEachUsersOwnAndTheListEndsWithTheLogin)
{
    serve({general("old", 1), general("new", 2)});
    signIn("ann");
    viewModel.markNoticeAsRead(general("new"));
    EXPECT_EQ(check().first(), "general none");

    SSOLogin::shared().loginInfo.set(std::nullopt);
    EXPECT_TRUE(viewModel.notices->isEmpty());
    EXPECT_FALSE(viewModel.isRead(general("new")));

    signIn("bob");
    EXPECT_EQ(check().first(), "general new");
    signIn("ann");
    EXPECT_TRUE(viewModel.isRead(general("new")));
}

} // namespace
} // namespace vantorel::test
