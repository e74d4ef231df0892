#include "Common/CommonConstants.h"
#include "Common/DriveError.h"
#include "Common/Localization.h"
#include "Networker/Networker.h"
#include "Parlowe/NoticeManager.h"
#include "Platform/desktop/LoginItem.h"
#include "Platform/system/Defaults.h"
#include "Platform/system/Overloaded.h"
#include "QXLogin/IPMonitor.h"
#include "app/VantorelAppDelegate.h"
#include "notices/OldDriveRunningPublisher.h"
#include "status/SessionManager.h"
#include "toolkit/VantorelAlert.h"

namespace vantorel {
namespace {

constexpr auto kAutoLoginFunctionCode = "F056";

QString describeUser(const std::optional<UserResponse>& user)
{
    return user ? "Optional(\"" + user->userId + "\")" : "nil";
}

bool cannotConnect(const std::exception& error);

bool cannotConnect(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& inner) {
        return cannotConnect(inner);
    } catch (...) {
        return false;
    }
    return false;
}

/// Whether a request failed because the service could not be reached, however deep the API client has
/// wrapped the transport's failure.
bool cannotConnect(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const HttpError*>(&error))
        return failure->kind == HttpError::Kind::connection;
    if (const auto* failure = dynamic_cast<const MoyaError*>(&error))
        return cannotConnect(failure->cause);
    const auto* failure = dynamic_cast<const OblenBoxAPIError*>(&error);
    return failure && cannotConnect(failure->underlying);
}

} // namespace

void VantorelApp::userLogin()
{
    if (!NetworkConfig::networkReachable())
        return Logger::info(LogCategory::login, "Network not reachable, skipping login attempt");
    m_ssoLogin.changeServer(static_cast<ServiceMode>(loadServerPhase()));
    m_ssoLogin.loginDelegate = this;
    m_ssoLogin.trackLoginEvent = [this](LoginType type, bool keepLogin) {
        sendBrannicScreenEventData(type == LoginType::automatic ? BrannicEventType::kestruneLogin
                                                                : BrannicEventType::login);
        if (keepLogin)
            sendBrannicScreenEventData(BrannicEventType::keepLogin);
    };
    m_ssoLogin.login(m_settingsManager.settingsStorage().get().basicSettings.autoLogin);
}

void VantorelApp::loginResult(const std::variant<LoginInfo, SSOLoginError>& result)
{
    m_loginFlow.cancelAll();
    match(
        result, [this](const LoginInfo& login) { m_loginFlow.launch(handleLoginSuccess(login)); },
        [this](const SSOLoginError& error) { handleLoginFailure(error); });
}

Task<> VantorelApp::handleLoginSuccess(LoginInfo login)
{
    // A renewal has voided the old cookies, and the watchers go on using the login during the notice check.
    if (m_loginInfo)
        m_loginInfo = login;
    if (!co_await windows().bindNoticeViewModel())
        co_await completeLogin(login);
}

Task<> VantorelApp::completeLogin(LoginInfo login, LoginStage stage)
{
    LazyLogger log(LogCategory::login, "User info: " + login.user.name);
    log.info("[PAUSE_TRACE] handleLoginSuccess - setting paused=false");
    // A settings window that was opened before the sign-in edits the anonymous record.
    if (!m_loginInfo)
        closeSettingsWindow();
    m_loginInfo = login;
    switchSettingsTo(login);
    m_session->isLoginUnfinished = false;
    m_reportManager.input.send(ReportManager::UserActive{login});
    setMqttOnline(true);
    setPaused(false);

    std::exception_ptr failure;
    try {
        co_await addNewDomainIfNeeded();
        // A restricted sign-in could not ask for the sessions, so it is asked now.
        if (!co_await completeSessionSetup(stage == LoginStage::afterRestriction, &log))
            co_return;
        co_await performNetworkOperations(stage);
        updateAutoLoginVisibility();
        setupAutoLogin();
        log.debug("User login success " + describeUser(m_session->user));
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure)
        co_await applyIPRestrictionIfNeeded(failure, &log);
    // Address changes were ignored during the sign-in.
    post(&m_subscriber, [this] {
        if (m_loginInfo)
            handleIPChange(IPMonitor::ipMonitorPublisher().get());
    });
}

Task<> VantorelApp::applyIPRestrictionIfNeeded(std::exception_ptr error, LazyLogger* log)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& cause) {
        const auto* apiError = dynamic_cast<const OblenBoxAPIError*>(&cause);
        if (!apiError || apiError->kind != OblenBoxAPIError::Kind::ipRestrict)
            co_return abandonLogin(cause, *log);
        AccessRestrictionManager::shared().setIPRestricted(*apiError);
    }

    Logger::error(LogCategory::login,
                  "[ConditionalAccess] getUserInfo blocked by IP restriction - skip connect() remainder");
    log->error("User login in IP restricted mode " + describeUser(m_session->user));
    if (!co_await completeSessionSetup(true, log))
        co_return;
    m_session->isLoginUnfinished = true;
    startObservingIPChanges();
    startObservingAccessRestriction();
}

void VantorelApp::abandonLogin(const std::exception& error, LazyLogger& log)
{
    const auto* driveError = dynamic_cast<const DriveError*>(&error);
    const QString type = "[type: " + typeName(error) + ']';
    if (driveError && driveError->code == DriveError::Code::providerNotFound) {
        m_reportManager.input.send(ReportManager::FileproviderDisconnected{});
        log.error("Couldn't find embedded provider " + type);
        m_tasks.launch(showExtensionDisabledAlert());
    } else if (cannotConnect(error)) {
        log.error("Couldn't connect to host " + type);
    } else {
        log.error("Unhandled exception after login " + type + ": " + describe(error));
    }
    userLogout();
}

Task<bool> VantorelApp::completeSessionSetup(bool ipRestricted, LazyLogger* log)
{
    if (!co_await SessionManager::checkSessionLimit()) {
        SessionManager::showReloginAlert(localized("IDS_SYNC_MULTILOGIN_POPUP_DESC"));
        runLogout(LocalNotification::logout());
        log->error("Session limit reached");
        co_return false;
    }
    m_session->tasks.launch(checkFirstLogin());
    if (ipRestricted)
        log->info("Skip OnboardingView on first login");
    else
        showOnboardingIfNeeded();

    Logger::setUserId(m_loginInfo->user.userID);
    addNotificationObservers();
    syncViewModel.user.set(m_loginInfo->user);
    syncViewModel.isLoggedIn.set(true);
    syncViewModel.userDetail.set(m_session->user ? m_session->user->userDetail : std::nullopt);
    settingViewModel.user.set(m_loginInfo->user);
    bannerViewModel.fetchBanner(*m_loginInfo);
    co_return true;
}

Task<> VantorelApp::performNetworkOperations(LoginStage stage)
{
    LazyLogger log(LogCategory::general, "performNetworkOperations");
    startObservingIPChanges();
    startObservingAccessRestriction();
    updateResourceLocation();

    // A sync request ends a pause, and the user or a restriction may have asked for one by now.
    if (m_paused || OldDriveRunningPublisher::shared().isRunning())
        pause();
    else
        co_await doSync(&log);
    co_await fetchUserQuota();

    setupNotice();
    m_session->tasks.launch(connectMqtt());
    m_session->tasks.launch(checkNotificationPermission());
    if (stage == LoginStage::signIn)
        m_notificationService.post(LocalNotification::login());
    updateDriveVisibility();
    setupAutoRun();
}

Task<> VantorelApp::checkFirstLogin()
{
    if (!Defaults::shared().updateIfNeeded(CommonConstants::isFirstLogin, true))
        co_return;
    co_await sleepFor(500ms);
    co_await showExtensionDisabledAlert();
}

Task<> VantorelApp::checkNotificationPermission()
{
    if (!co_await m_notificationService.request())
        Logger::info(LogCategory::general,
                     "User(" + m_loginInfo->user.userID + ") didn't enable local notification");
}

void VantorelApp::showOnboardingIfNeeded()
{
    const QString key = CommonConstants::Onboarding::key(m_loginInfo->user.userID);
    if (Defaults::standard().contains(key))
        return;
    windows().openOnboarding();
    m_session->onboardingClosing = windows().onboardingWindow.closed.subscribe([this, key] {
        Logger::info(LogCategory::general, "First time user, showing onboarding");
        Defaults::standard().set(key, true);
        if (m_loginInfo)
            m_delegate.openSettingsWindow();
    });
}

void VantorelApp::setupNotice()
{
    NoticeManager::shared().clientAppDidLogin([this](const QList<NoticeItem>& items) {
        Logger::info(LogCategory::update, "Received update notice to update version "
                                              + (items.isEmpty() ? "unknown" : items.first().appVersion()));
        windows().noticeViewModel.checkUpdateAndGeneralNotice(items);
    });
}

void VantorelApp::updateAutoLoginVisibility()
{
    if (const auto& functions = m_session->user->serviceFunction)
        Defaults::shared().set(CommonConstants::isShowAutoLogin,
                               functions->onFunctionCodes.contains(kAutoLoginFunctionCode));
}

/// Staying signed in takes both the service's leave and the user's wish. A sign-in turns the setting on
/// where the two agree, and off where the service refuses or the secret store would not keep the login;
/// where the service says nothing, or the user did not ask this time, the earlier choice stands. A login is
/// remembered only while the setting is on, and only if it was asked for in the sign-in window or the setting
/// is turned on later.
void VantorelApp::setupAutoLogin()
{
    const SettingsStorage storage = m_settingsManager.settingsStorage();
    SettingsData settings = storage.get();
    bool& autoLogin = settings.basicSettings.autoLogin;
    const bool wasOn = autoLogin;
    const QJsonValue isAllowed = Defaults::shared().value(CommonConstants::isShowAutoLogin);
    if (isAllowed == QJsonValue(false) || m_ssoLogin.isRememberingRefused())
        autoLogin = false;
    else if (isAllowed == QJsonValue(true) && m_loginInfo->keepLogin)
        autoLogin = true;
    if (autoLogin != wasOn)
        m_settingsManager.saveSettings(settings, m_loginInfo->user.userID);
    if (!autoLogin)
        m_ssoLogin.setKeepLogin(false);

    m_session->settingsObserver = std::make_unique<QObject>();
    storage.observe(m_session->settingsObserver.get(),
                    [this, isOn = autoLogin](const SettingsData& changed) mutable {
                        if (changed.basicSettings.autoLogin == isOn)
                            return;
                        isOn = changed.basicSettings.autoLogin;
                        m_ssoLogin.setKeepLogin(isOn);
                    });
}

void VantorelApp::setupAutoRun()
{
    try {
        LoginItem::setRegistered(m_settingsManager.settingsStorage().get().basicSettings.autoRun);
    } catch (const Error& error) {
        Logger::error(LogCategory::general, "Failed to auto-register to LoginItems: " + describe(error));
    }
}

} // namespace vantorel
