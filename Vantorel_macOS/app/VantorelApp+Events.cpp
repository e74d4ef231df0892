#include "Common/Localization.h"
#include "Common/NotificationName.h"
#include "Platform/system/DistributedNotifications.h"
#include "app/EventLog.h"
#include "app/OpenWebRequest.h"
#include "app/VantorelApp.h"

namespace vantorel {

/// A wake matters whether or not someone is signed in, if only to say why nothing follows it.
void VantorelApp::observeSystemEvents()
{
    m_systemEvents.emplace();
    m_systemEvents->didWake.subscribe(&m_subscriber, [this] { handleSystemWake(); });
}

void VantorelApp::addNotificationObservers()
{
    auto& observers = m_session->notificationObservers;
    observers.clear();
    observers.push_back(
        DistributedNotifications::shared().observe(std::bind_front(&VantorelApp::receiveNoti, this)));
    observers.push_back(appLanguageChanged().subscribe([this] { languageChanged(); }));
    observers.push_back(m_systemEvents->localeChanged.subscribe([this] { languageChanged(); }));
}

void VantorelApp::receiveNoti(const QString& name, const QString& object)
{
    const auto notification = fromRawValue<NotificationName>(name);
    if (!notification)
        return;
    switch (*notification) {
    case NotificationName::brannicTracking:
        if (const auto event = EventLog::fileManagerEvent(object))
            sendBrannicScreenEventData(*event);
        return;
    case NotificationName::reconnect: return m_session->tasks.launch(reconnectExtension());
    case NotificationName::reauthorizeRequest:
        return m_session->reauthorizeDebouncer.debounce(2s,
                                                        [this] { m_session->tasks.launch(reauthorize()); });
    case NotificationName::openWeb: return m_session->tasks.launch(handleOpenWebNotification(object));
    }
}

Task<> VantorelApp::handleOpenWebNotification(QString object)
{
    LazyLogger log(LogCategory::fileManager, "Received open web noti");
    try {
        if (const auto page = co_await pageForOpenWebRequest(object, m_loginInfo->userKey, this, &log))
            openInBrowser(*page);
    } catch (const Error& error) {
        log.error("Error - " + describe(error));
    }
}

void VantorelApp::languageChanged()
{
    if (FileProviderProtocol* service = extensionIfReachable())
        service->languageChanged();
}

void VantorelApp::handleSystemWake()
{
    Logger::info(LogCategory::general, "System woke from sleep");
    if (m_session->isHandlingWake)
        return Logger::debug(LogCategory::general, "Wake handling already in progress, skipping");
    if (!syncViewModel.isLoggedIn.get() || !m_loginInfo)
        return Logger::debug(LogCategory::general, "User not logged in, skip wake reconnect");
    m_session->tasks.launch(handleWakeFromSleep());
}

Task<> VantorelApp::handleWakeFromSleep()
{
    m_session->isHandlingWake = true;
    Logger::info(LogCategory::general, "Attempting to reconnect after wake from sleep");
    try {
        co_await connect();
        requestSubscribe();
        Logger::info(LogCategory::general, "Successfully reconnected with saved cookie");
    } catch (const Error& error) {
        Logger::warn(LogCategory::general, "Failed to reconnect with saved cookie: " + describe(error));
        refreshCookieAndReconnect();
    }
    m_session->isHandlingWake = false;
}

void VantorelApp::refreshCookieAndReconnect()
{
    Logger::info(LogCategory::login, "Attempting to refresh cookie and reconnect");
    if (UserManager::getLoginUser())
        m_ssoLogin.login(true);
    else
        Logger::error(LogCategory::login, "No saved user found, cannot refresh cookie");
}

} // namespace vantorel
