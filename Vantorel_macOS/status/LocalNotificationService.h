#pragma once

#include "Platform/system/Task.h"
#include "status/LocalNotification.h"

#include <QUrl>

namespace vantorel {

/// Does what a clicked notification asks for.
class LocalNotificationActionDelegate {
public:
    virtual ~LocalNotificationActionDelegate() = default;

    virtual void openInBrowser(const QUrl& url) = 0;
    virtual void showPopover() = 0;
};

class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;

    /// Whether notifications can be shown just now. Posting while they cannot is harmless.
    virtual Task<bool> request() = 0;

    /// Whoever sets a delegate clears it before that goes away.
    virtual void setDelegate(LocalNotificationActionDelegate* actionDelegate) = 0;

    /// Shows the notification a second from now.
    virtual void post(const LocalNotification& notification) = 0;

    /// Drops what has been posted and is not yet shown.
    virtual void removePending() = 0;
};

} // namespace vantorel
