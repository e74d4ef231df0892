#include "Common/Localization.h"
#include "Parlowe/NoticeManager.h"
#include "Platform/desktop/Accessibility.h"
#include "Platform/http/CookieStorage.h"
#include "Platform/system/Memory.h"
#include "Platform/web/WebView.h"
#include "app/VantorelAppDelegate.h"
#include "status/SessionManager.h"
#include "toolkit/VantorelAlert.h"

#include <QApplication>

namespace vantorel {
namespace {

Task<> awaitExtensionLogout(Task<> reply)
{
    co_await reply;
    Logger::debug(LogCategory::login, "Finish logout");
}

Task<> explainAutomaticLogout()
{
    co_await sleepFor(1s);
    SessionManager::showReloginAlert(localized("com_login_autologout"));
}

} // namespace

void VantorelApp::sessionEnded()
{
    userLogout();
}

void VantorelApp::tokenRefreshFail()
{
    Logger::error(LogCategory::login, "Token refresh failed");
    if (!m_ssoLogin.isLoggedIn())
        return;
    runLogout(LocalNotification::logout());
    m_tasks.launch(explainAutomaticLogout());
}

void VantorelApp::loginNotRemembered()
{
    // Before the sign-in has set the setting up, it sees the refusal itself.
    if (m_session->settingsObserver) {
        std::ignore = m_settingsManager.settingsStorage().update(
            [](SettingsData& settings) { settings.basicSettings.autoLogin = false; });
    }
    VantorelAlert::show(localized("IDS_DRIVE_NAME_KX"), localized("login_autologin_refused"));
}

void VantorelApp::handleLoginFailure(const SSOLoginError& error)
{
    switchSettingsTo(std::nullopt);
    syncViewModel.isLoggedIn.set(false);
    syncViewModel.user.set(std::nullopt);
    switch (error.kind) {
    case SSOLoginError::Kind::refused:
    case SSOLoginError::Kind::forbidden: userLogout(); return m_ssoLogin.login(false);
    case SSOLoginError::Kind::cancelled: userLogout(); return m_ssoLogin.terminate();
    case SSOLoginError::Kind::unavailable: return Logger::error(LogCategory::login, describe(error));
    }
}

void VantorelApp::userLogout()
{
    m_ssoLogin.clearAuthData();
    logout(LocalNotification::logout());
}

void VantorelApp::logoutSession()
{
    logout(LocalNotification::logout());
}

void VantorelApp::resetLoginData()
{
    // The logout that follows cancels the connection that the reset begins, once the domains are in place.
    m_loginFlow.launch(resetDomains());
    userLogout();
    closeSettingsWindow();
}

void VantorelApp::logout(const LocalNotification& notification)
{
    // During the notice check, and behind a forced update, only the sign-on layer knows of the login.
    if (m_loginInfo || m_ssoLogin.isLoggedIn())
        runLogout(notification);
}

void VantorelApp::runLogout(const LocalNotification& notification)
{
    if (FileProviderProtocol* service = extensionIfReachable())
        m_tasks.launch(awaitExtensionLogout(service->logout()));
    m_loginInfo.reset();
    m_loginFlow.cancelAll();

    windows().closeAllWindows();
    closeSettingsWindow();
    syncViewModel.isLoggedIn.set(false);
    m_reportManager.input.send(ReportManager::UserLogout{});

    m_ssoLogin.logout();
    NoticeManager::shared().clientAppDidLogout();
    m_session = std::make_unique<Session>();
    CookieStorage::shared()->clear();
    dropWebData();

    navigationViewModel.cancelTransfers();
    bannerViewModel.reset();
    settingViewModel.reset();
    switchSettingsTo(std::nullopt);

    m_notificationHandler.removePending();
    m_notificationService.removePending();
    m_notificationService.post(notification);
    // A screen reader does not read the desktop's notifications, which the user may have turned off anyway:
    // whichever of our windows is in front says it too.
    QWidget* front = QApplication::activeWindow();
    accessibility::announce(front && front->isVisible() ? front : windows().popover.get(),
                            notification.subtitle);

    Logger::debug(LogCategory::general, "[PAUSE_TRACE] runLogout - resetting paused=false");
    setPaused(false);
    AccessRestrictionManager::shared().reset();
    Logger::setUserId({});
    Memory::releaseSoon();
}

} // namespace vantorel
