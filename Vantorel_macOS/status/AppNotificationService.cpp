#include "status/AppNotificationService.h"

#include "Common/CommonConstants.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Platform/system/Overloaded.h"
#include "Platform/system/Scheduler.h"

namespace vantorel {

Task<bool> AppNotificationService::request()
{
    const bool isGranted = co_await NotificationCenter::isAvailable();
    if (!isGranted)
        Logger::error(LogCategory::general, "❌ Notification permission request failed: no daemon answers");
    co_return isGranted;
}

void AppNotificationService::setDelegate(LocalNotificationActionDelegate* actionDelegate)
{
    m_actionDelegate = actionDelegate;
}

void AppNotificationService::post(const LocalNotification& notification)
{
    m_pending.launch(showAfterDelay(notification));
}

void AppNotificationService::handle(const LocalNotification::Action& action)
{
    if (!m_actionDelegate)
        return;
    match(
        action, [](LocalNotification::None) {},
        [this](LocalNotification::OpenTray) { m_actionDelegate->showPopover(); },
        [this](const LocalNotification::OpenInBrowser& page) {
            if (const QUrl url(page.url, QUrl::StrictMode); url.isValid())
                m_actionDelegate->openInBrowser(url);
        });
}

void AppNotificationService::removePending()
{
    m_pending.cancelAll();
    m_summary.stop();
    m_heldBack = 0;
}

Task<> AppNotificationService::showAfterDelay(LocalNotification notification)
{
    co_await sleepFor(1s);
    const Duration now = Scheduler::shared().now();
    if (now - m_windowStart >= kWindow) {
        m_windowStart = now;
        m_shownInWindow = 0;
    }
    if (m_shownInWindow < kMostInAWindow) {
        ++m_shownInWindow;
        show(notification);
        co_return;
    }
    if (m_heldBack++ == 0) {
        Logger::warn(LogCategory::notification,
                     QString("Over %1 notifications in a minute: the rest are counted").arg(kMostInAWindow));
        m_summary.start(m_windowStart + kWindow - now, [this] { tellHeldBack(); });
    }
}

void AppNotificationService::tellHeldBack()
{
    m_windowStart = Scheduler::shared().now();
    m_shownInWindow = 1;
    const QString text =
        localized("notification_more_arrived", QString::number(std::exchange(m_heldBack, 0)));
    show({.subtitle = text, .action = LocalNotification::OpenTray{}});
}

void AppNotificationService::show(const LocalNotification& notification)
{
    std::function<void()> onClick;
    if (!std::holds_alternative<LocalNotification::None>(notification.action))
        onClick = [this, action = notification.action] { handle(action); };
    m_center.post(CommonConstants::App::name, notification.subtitle, std::move(onClick));
}

} // namespace vantorel
