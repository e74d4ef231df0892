#include "status/AppNotificationService.h"

#include "Common/CommonConstants.h"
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

Task<> AppNotificationService::showAfterDelay(LocalNotification notification)
{
    co_await sleepFor(1s);
    std::function<void()> onClick;
    if (!std::holds_alternative<LocalNotification::None>(notification.action))
        onClick = [this, action = notification.action] { handle(action); };
    m_center.post(CommonConstants::App::name, notification.subtitle, std::move(onClick));
}

} // namespace vantorel
