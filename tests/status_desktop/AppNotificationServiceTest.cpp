#include "status/AppNotificationService.h"

#include "Platform/system/Scheduler.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

namespace vantorel {
namespace {

using testing::ElementsAre;
using Shown = test::NotificationDaemon::Notification;

struct AppNotificationServiceTest : testing::Test, LocalNotificationActionDelegate {
    AppNotificationServiceTest()
    {
        Scheduler::shared().freeze();
        service.setDelegate(this);
    }

    void openInBrowser(const QUrl& url) override { actions.append(url.toString()); }
    void showPopover() override { actions.append("tray"); }

    test::NotificationDaemon daemon;
    AppNotificationService service;
    QStringList actions;
};

TEST_F(AppNotificationServiceTest, AClickOpensThePageOrTheTrayOrNothing)
{
    const std::vector<std::pair<LocalNotification, QString>> cases{
        {LocalNotification::custom("Nowhere to go", std::nullopt), "Nowhere to go"},
        {LocalNotification::updateSync("<b>", ""), "The folder “&lt;b&gt;” was updated."},
        {LocalNotification::invitedFolder("Quarterly plans", "https://drive.example/a?id=1"),
         "You're invited to folder Quarterl…."},
        {LocalNotification::updateFile("Budget 2025.ods", "Ann", "https://drive.example/b"),
         "Ann has update Budget 2…."},
        {LocalNotification::cancelShared("https://drive.example/c"), ""},
        {LocalNotification::login(), "You are signed in to Vantorel."},
    };
    QList<Shown> expected;
    for (const auto& [notification, body] : cases) {
        service.post(notification);
        expected.append({"Vantorel", body});
        Scheduler::shared().advance(1s);
        ASSERT_EVENTUALLY(daemon.received().size() == expected.size());
        daemon.clickNewest();
    }
    EXPECT_EQ(daemon.received(), expected);
    ASSERT_EVENTUALLY(actions.contains("tray"));
    EXPECT_THAT(actions, ElementsAre("https://drive.example/a?id=1", "https://drive.example/b",
                                     "https://drive.example/c", "tray"));
}

TEST(AppNotificationService, WithoutADaemonTheRequestIsRefusedAndLogged)
{
    AppNotificationService service;
    EXPECT_FALSE(test::run(service.request()));
    EXPECT_TRUE(test::logText().contains("Notification permission request failed: "));
}

TEST_F(AppNotificationServiceTest, WhatStillWaitsForItsSecondCanBeDropped)
{
    service.post(LocalNotification::custom("The last user's business", std::nullopt));
    Scheduler::shared().advance(999ms);
    service.removePending();
    service.post(LocalNotification::logout());
    Scheduler::shared().advance(1s);

    ASSERT_EVENTUALLY(!daemon.received().isEmpty());
    EXPECT_TRUE(daemon.received().first().body.startsWith("You are signed out of Vantorel."));
}

TEST_F(AppNotificationServiceTest, ABurstShowsItsFirstTwentyAndThenHowManyMoreArrived)
{
    const auto burst = [this](int count) {
        for (int index = 0; index < count; ++index)
            service.post(
                LocalNotification::invitedFolder(QString("Plans %1").arg(index), "https://drive.example/a"));
    };
    const int most = AppNotificationService::kMostInAWindow;
    burst(5000);
    Scheduler::shared().advance(1s);
    ASSERT_EVENTUALLY(daemon.received().size() == most);
    Scheduler::shared().advance(59s);
    test::settle();
    EXPECT_EQ(daemon.received().size(), most);
    Scheduler::shared().advance(1s);
    ASSERT_EVENTUALLY(daemon.received().size() == most + 1);
    EXPECT_EQ(daemon.received().last().body, QString("%1 more notifications arrived").arg(5000 - most));
    daemon.clickNewest();
    ASSERT_EVENTUALLY(actions == QStringList{"tray"});

    // The summary opens the next minute; what is left of it is shown as usual.
    burst(most - 1);
    Scheduler::shared().advance(1s);
    ASSERT_EVENTUALLY(daemon.received().size() == 2 * most);
    EXPECT_EQ(test::logText().count("notifications in a minute: the rest are counted"), 1);
}

} // namespace
} // namespace vantorel
