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
    /// While these many notifications wait for the extension to tell where their item is, any more go at
    /// once with a link that names no location, as when the extension cannot tell: a burst of pushes
    /// would otherwise keep a question and its notification in memory for every one of them. It is more
    /// than a minute shows, so that those shown are normally the ones asked about.
    static constexpr int kMostAwaitingLocation = 64;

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
    int m_awaitingLocation = 0;
    /// Last, so that the notifications that it drops still find the count.
    TaskScope m_tasks;
};

} // namespace vantorel
