#pragma once

#include "Platform/desktop/NotificationCenter.h"
#include "status/LocalNotificationService.h"

namespace vantorel {

/// Shows notifications on the desktop.
class AppNotificationService : public LocalNotificationService {
public:
    Task<bool> request() override;
    void setDelegate(LocalNotificationActionDelegate* actionDelegate) override;
    void post(const LocalNotification& notification) override;
    void removePending() override { m_pending.cancelAll(); }

    /// Does what a click on a notification with that action does.
    void handle(const LocalNotification::Action& action);

private:
    Task<> showAfterDelay(LocalNotification notification);

    LocalNotificationActionDelegate* m_actionDelegate = nullptr;
    NotificationCenter m_center;
    TaskScope m_pending;
};

} // namespace vantorel
