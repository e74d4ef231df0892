#include "Common/Deployment.h"
#include "tests/status/Push.h"
#include "tests/support/Testing.h"

namespace vantorel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Link = DriveWebLink::Kind;

struct NotificationHandlerTest : testing::Test {
    NotificationHandlerTest()
    {
        Deployment::setCurrent({.web = "drive.example"});
        settings.updateLoginInfo(test::annsLogin());
        handler.dataDelegate = &notifications;
    }

    QList<LocalNotification> postedFor(const SyncMessage& message)
    {
        handler.postNotificationByMessageAction(message);
        test::settle();
        return std::exchange(notifications.posted, {});
    }

    AppSettingsManager settings;
    test::RecordingNotifications notifications;
    NotificationHandler handler{settings, notifications};
};

SyncMessage message(DetailAction action, const QString& owner = "u2")
{
    SyncMessage result = test::invitation();
    result.ownerId = owner;
    result.detail->actionName = action;
    return result;
}

TEST_F(NotificationHandlerTest, AnInvitationAndAnUnlockNameTheItemAndLinkToIt)
{
    EXPECT_THAT(
        postedFor(message(DetailAction::invite)),
        ElementsAre(LocalNotification::custom("The folder “Quarterl…” was shared with you.",
                                              DriveWebLink::webLink(Link::sharedWithMe, "", "item1", 7))));

    Deployment::setCurrent({.phase = 1, .web = "drive.example"});
    notifications.pendingLocation.emplace().resolve(std::nullopt);
    EXPECT_THAT(
        postedFor(message(DetailAction::unlock)),
        ElementsAre(LocalNotification::custom("“Quarterly plans” was unlocked and can be edited again.",
                                              DriveWebLink::webLink(Link::item, "stage.", "item1", 0))));
}

TEST_F(NotificationHandlerTest, OfABurstOnlySoManyWaitForTheirLocation)
{
    notifications.pendingLocation.emplace();
    for (int index = 0; index < NotificationHandler::kMostAwaitingLocation; ++index)
        handler.postNotificationByMessageAction(message(DetailAction::invite));
    const LocalNotification withoutLocation =
        LocalNotification::custom("The folder “Quarterl…” was shared with you.",
                                  DriveWebLink::webLink(Link::sharedWithMe, "", "item1", 0));
    EXPECT_THAT(postedFor(message(DetailAction::invite)), ElementsAre(withoutLocation));

    // Those that are dropped stop waiting.
    handler.removePending();
    notifications.pendingLocation.reset();
    EXPECT_THAT(
        postedFor(message(DetailAction::invite)),
        ElementsAre(LocalNotification::custom("The folder “Quarterl…” was shared with you.",
                                              DriveWebLink::webLink(Link::sharedWithMe, "", "item1", 7))));
}

TEST_F(NotificationHandlerTest, AChangeOfPermissionIsABareNoticeThatOpensNothing)
{
    EXPECT_THAT(postedFor(message(DetailAction::changePermission)), ElementsAre(LocalNotification{}));
}

TEST_F(NotificationHandlerTest, TheSwitchesDecideWhatIsPosted)
{
    // One mark each for an invitation, a lock, an unlock, a change of permission and anything else.
    const std::vector<std::tuple<NotificationSettingsData, QString, QString>> cases{
        {{}, "u2", "x-xx-"},
        {{.notifyUpdate = false}, "u2", "-----"},
        {{.notifyUpdate = false}, "u1", "x-xx-"},
        {{.notifyLock = false}, "u2", "x--x-"},
        {{.notifyInvite = false}, "u2", "--xx-"},
    };
    for (const auto& [switches, owner, expected] : cases) {
        ASSERT_TRUE(settings.settingsStorage().set({test::annsLogin(), switches}));
        QString marks;
        using enum DetailAction;
        for (const DetailAction action : {invite, lock, unlock, changePermission, other})
            marks += postedFor(message(action, owner)).isEmpty() ? '-' : 'x';
        EXPECT_EQ(marks, expected);
    }
}

TEST_F(NotificationHandlerTest, AnIncompleteOrMisdirectedMessagePostsNothing)
{
    using enum DetailAction;
    const std::vector<std::pair<DetailAction, std::function<void(SyncMessage&)>>> cases{
        {invite, [](SyncMessage& m) { m.detail.reset(); }},
        {invite, [](SyncMessage& m) { m.detail->actionName.reset(); }},
        {invite, [](SyncMessage& m) { m.targetUserIds.reset(); }},
        {invite, [](SyncMessage& m) { m.targetUserIds = QStringList{"u11"}; }},
        {invite, [](SyncMessage& m) { m.itemIds->clear(); }},
        {unlock, [](SyncMessage& m) { m.itemIds.reset(); }},
        {unlock, [](SyncMessage& m) { m.paths->clear(); }},
        {unlock, [](SyncMessage& m) { m.action = MqttMessageActionType::updateFile; }},
        {changePermission, [](SyncMessage& m) { m.paths = QStringList{"//"}; }},
    };
    for (const auto& [action, spoil] : cases) {
        SyncMessage spoiled = message(action);
        spoil(spoiled);
        EXPECT_THAT(postedFor(spoiled), IsEmpty()) << spoiled.description().toStdString();
    }
}

TEST_F(NotificationHandlerTest, NothingIsPostedForAUserWhoHasLeft)
{
    notifications.pendingLocation.emplace();
    EXPECT_THAT(postedFor(test::invitation()), IsEmpty());
    handler.removePending();
    settings.updateLoginInfo(std::nullopt);
    notifications.pendingLocation->resolve(7);

    EXPECT_THAT(postedFor(test::invitation()), IsEmpty());
    EXPECT_TRUE(test::logText().contains("No valid login info for shared folder with detail: "));
}

} // namespace
} // namespace vantorel
