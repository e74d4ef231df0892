#include "Common/Device.h"
#include "Networker/OblenBoxAPIError.h"
#include "Platform/system/Scheduler.h"
#include "status/AccessRestrictionManager.h"
#include "status/KickoutSessionsView.h"
#include "status/SessionManager.h"
#include "tests/support/Accessible.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"
#include "tests/support/Widgets.h"

namespace vantorel {
namespace {

using test::TestServer;

constexpr auto kListPath = "/v1/addon-clients";
constexpr auto kKickoutPath = "/v1/addon-clients/kick-out";

struct SessionsTest : testing::Test {
    void list(const QStringList& addresses)
    {
        SessionsListResponse response;
        for (const QString& address : addresses)
            response.clients.append({"key of " + address, address});
        server.answer("GET", kListPath, {.body = toJson(response)});
    }

    TestServer server;
};

TEST_F(SessionsTest, ThreeSessionsElsewhereOrNoAnswerRefuseTheLogin)
{
    const QStringList here = Device::ipAddress() ? QStringList(3, *Device::ipAddress()) : QStringList();
    list(here + QStringList{"a", "b"});
    EXPECT_TRUE(test::run(SessionManager::checkSessionLimit()));
    list(here + QStringList{"a", "b", "b"});
    EXPECT_FALSE(test::run(SessionManager::checkSessionLimit()));
    EXPECT_TRUE(test::logText().contains("Current active sessions: 3/3"));

    server.answer("GET", kListPath, {.status = 500});
    EXPECT_FALSE(test::run(SessionManager::checkSessionLimit()));

    AccessRestrictionManager::shared().setIPRestricted(OblenBoxAPIError::ipRestrict("10.0.0.2"));
    EXPECT_TRUE(test::run(SessionManager::checkSessionLimit()));
    EXPECT_EQ(server.requests(kListPath).size(), 3);
}

TEST_F(SessionsTest, TheReloginAlertComesHalfASecondAfterTheSignInWindow)
{
    Scheduler::shared().freeze();
    SessionManager::showReloginAlert("Too many devices");
    Scheduler::shared().advance(499ms);
    EXPECT_TRUE(std::ranges::any_of(QApplication::topLevelWidgets(), &QWidget::isVisible));
    EXPECT_FALSE(test::openAlert());

    Scheduler::shared().advance(1ms);
    EXPECT_TRUE(test::textsOf(test::openAlert()).contains("Too many devices"));
    test::click(test::openAlert(), "OK");
    ASSERT_EVENTUALLY(!test::openAlert());
}

TEST_F(SessionsTest, TheWindowDropsExactlyTheSessionsThatTheServiceEnded)
{
    list({"10.0.0.1", "<b>10.0.0.2", "10.0.0.3"});
    KickoutSessionsView view(Networker::shared());
    view.show();
    ASSERT_EVENTUALLY(test::textsOf(&view) == QStringList{"10.0.0.1", "<b>10.0.0.2", "10.0.0.3"});

    server.answer("POST", kKickoutPath, TestServer::refusal("FORBIDDEN"));
    test::click(&view, "Kick out");
    ASSERT_EVENTUALLY(test::logText().contains("Failed to kick out a session"));
    EXPECT_EQ(test::textsOf(&view).size(), 3);

    server.answer("POST", kKickoutPath,
                  {.body = toJson(KickoutResponse{{"key of 10.0.0.1", "key of 10.0.0.3"}})});
    test::click(&view, "Kick out");
    ASSERT_EVENTUALLY(test::textsOf(&view) == QStringList{"<b>10.0.0.2"});
    const QJsonObject request = server.requests(kKickoutPath).last().json();
    EXPECT_EQ(request.value("clientKey").toString(), "key of 10.0.0.1");
    EXPECT_FALSE(request.contains("excludedClientKey"));
}

TEST_F(SessionsTest, AScreenReaderTellsTheKickOutButtonsApartByTheirAddresses)
{
    list({"10.0.0.1", "10.0.0.2"});
    KickoutSessionsView view(Networker::shared());
    view.show();
    ASSERT_EVENTUALLY(test::textsOf(&view).contains("10.0.0.2"));
    EXPECT_THAT(test::accessibilityFaults(&view), testing::IsEmpty());
    QStringList described;
    for (QAccessibleInterface* button : test::accessibleTree(&view)) {
        if (button->role() == QAccessible::Button && button->text(QAccessible::Name) == "Kick out")
            described << button->text(QAccessible::Description);
    }
    EXPECT_EQ(described, QStringList({"10.0.0.1", "10.0.0.2"}));
}

} // namespace
} // namespace vantorel
