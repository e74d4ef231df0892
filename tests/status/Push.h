#pragma once

#include "QXLogin/SSOLogin.h"
#include "status/LocalNotificationService.h"
#include "status/NotificationHandler.h"

namespace vantorel::test {

/// The broker knows her as "oblen.r1.u1".
inline LoginInfo annsLogin(const QString& session = "first")
{
    return {.userKey = "u1",
            .deviceKey = "d1",
            .userNumber = 41,
            .user = {"Ann", "ann"},
            .cookies = {"OBLEN_RE_LOC=r1", "NEO_SES=" + session}};
}

/// A message that invites her to the folder "Quarterly plans".
inline SyncMessage invitation()
{
    return {.action = MqttMessageActionType::updateShareFolder,
            .ownerId = "u2",
            .itemIds = QStringList{"item1", "item2"},
            .targetUserIds = QStringList{"u0", "u1"},
            .paths = QStringList{"/Team/Quarterly plans/"},
            .detail = MqttMessageDetail{.actionName = DetailAction::invite}};
}

/// What a `NotificationHandler` has around it.
struct RecordingNotifications : LocalNotificationService, NotificationDataDelegate {
    Task<bool> request() override { co_return true; }
    void setDelegate(LocalNotificationActionDelegate*) override {}
    void post(const LocalNotification& notification) override { posted.append(notification); }
    void removePending() override {}

    Task<std::optional<qint64>> resourceLocation(QString) override
    {
        co_return pendingLocation ? co_await *pendingLocation : std::optional<qint64>(7);
    }

    QList<LocalNotification> posted;
    std::optional<Deferred<std::optional<qint64>>> pendingLocation;
};

} // namespace vantorel::test
