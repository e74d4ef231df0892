#pragma once

#include "Platform/desktop/NotificationCenter.h"
#include "Platform/system/Scheduler.h"
#include "status/LocalNotificationService.h"

namespace vantorel {

/// Shows notifications on the desktop. Of a burst, the first `kMostInAWindow` of a minute are shown, and
/// then one that says how many more arrived: thousands would bury the desktop and stall its daemon.
class AppNotificationService : public LocalNotificationService {
public:
    static constexpr int kMostInAWindow = 20;
    static constexpr Duration kWindow = 60s;

    Task<bool> request() override;
    void setDelegate(LocalNotificationActionDelegate* actionDelegate) override;
    void post(const LocalNotification& notification) override;
    void removePending() override;

    /// Does what a click on a notification with that action does.
    void handle(const LocalNotification::Action& action);

private:
    Task<> showAfterDelay(LocalNotification notification);
    void show(const LocalNotification& notification);
    void tellHeldBack();

    LocalNotificationActionDelegate* m_actionDelegate = nullptr;
    NotificationCenter m_center;
    TaskScope m_pending;
    Duration m_windowStart{};
    int m_shownInWindow = 0;
    qint64 m_heldBack = 0;
    Timer m_summary;
};

} // namespace vantorel
