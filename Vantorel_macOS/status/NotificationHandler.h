#pragma once

#include "Common/DriveWebLink.h"
#include "settings/AppSettingsManager.h"
#include "status/LocalNotificationService.h"
#include "status/NotificationHandlerProtocol.h"

namespace vantorel {

class NotificationDataDelegate {
public:
    virtual ~NotificationDataDelegate() = default;

    /// Where the service keeps an item; nothing if the extension cannot tell. It does not throw.
    virtual Task<std::optional<qint64>> resourceLocation(QString itemId) = 0;
};

/// Decides which push messages become notifications, by the user's switches.
class NotificationHandler : public NotificationHandlerProtocol {
public:
    /// Both outlive this.
    NotificationHandler(const AppSettingsManager& settingsManager,
                        LocalNotificationService& notificationService);

    /// Without one, a notification that opens a page is not posted.
    NotificationDataDelegate* dataDelegate = nullptr;

    void postNotificationByMessageAction(const SyncMessage& message) override;

    /// Drops the notifications that still wait for their item's location.
    void removePending() { m_tasks.cancelAll(); }

private:
    using Builder = LocalNotification (*)(const QString& fileName, const QString& url);

    bool isInvited(const SyncMessage& message) const;
    Task<> postWithLink(SyncMessage message, DriveWebLink::Kind linkKind, Builder build);

    const AppSettingsManager& m_settingsManager;
    LocalNotificationService& m_notificationService;
    TaskScope m_tasks;
};

} // namespace vantorel
