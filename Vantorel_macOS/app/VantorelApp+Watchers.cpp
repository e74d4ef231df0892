#include "Common/Localization.h"
#include "QXLogin/IPMonitor.h"
#include "app/VantorelAppDelegate.h"
#include "tray/IPRestrictedErrorView.h"

#include <QScopeGuard>

namespace vantorel {
namespace {

constexpr int kOfflineChecks = 3;
constexpr int kMaxRequestAttempts = 3;

} // namespace

/// Heard only after a launch without a network, until the first sign-in.
void VantorelApp::networkStatusChanged(NetworkStatus status)
{
    if (status == NetworkStatus::disconnected)
        return;
    Logger::info(LogCategory::network,
                 "[ADR-1797] PathMonitor fallback: path satisfied, refresh tray icon only");
    m_reportManager.recalculateSyncStatus();
    Logger::info(LogCategory::network, "[ADR-1799] PathMonitor fallback: checking auto-login conditions");
    if (m_settingsManager.settingsStorage().get().basicSettings.autoLogin && !m_loginInfo
        && std::exchange(m_wasLaunchedOffline, false))
        userLogin();
}

void VantorelApp::startObservingIPChanges()
{
    m_session->ipChanges = IPMonitor::ipMonitorPublisher().changes().subscribe(
        std::bind_front(&VantorelApp::handleIPChange, this));
}

void VantorelApp::handleIPChange(const QString& address)
{
    Logger::info(LogCategory::network, "send ip changes: " + address);
    if (isLoginInProgress())
        return Logger::info(LogCategory::network, "[1557] IP change suppressed during login: " + address);

    setMqttOnline(!address.isEmpty());
    if (m_isMqttOnline) {
        m_session->networkTimer.stop();
        if (std::exchange(NetworkMonitor::shared().delegate, nullptr))
            NetworkMonitor::shared().stopMonitoring();
    } else if (!m_session->networkTimer.isActive()) {
        Logger::info(LogCategory::network, "Start monitoring network");
        m_session->networkRetriedCount = 0;
        m_session->networkTimer.repeat(60s, [this] { monitorNetworkStatus(); });
    }
}

void VantorelApp::monitorNetworkStatus()
{
    if (m_isMqttOnline) {
        Logger::info(LogCategory::network, "Network awake");
        return m_session->networkTimer.stop();
    }
    Logger::info(
        LogCategory::network,
        QString("Checking network attempt: %1/%2").arg(m_session->networkRetriedCount).arg(kOfflineChecks));
    if (++m_session->networkRetriedCount < kOfflineChecks)
        return;
    Logger::error(LogCategory::network, "Log out and stop monitoring");
    logout(LocalNotification::unconnectedNetwork());
}

void VantorelApp::startObservingAccessRestriction()
{
    AccessRestrictionManager& manager = AccessRestrictionManager::shared();
    m_session->accessChanges =
        manager.output().changes().subscribe(std::bind_front(&VantorelApp::handleAccessChange, this));
    handleAccessChange(manager.output().get());
    manager.setupSubscriptions();
}

void VantorelApp::handleAccessChange(const AccessRestrictionManager::Transition& change)
{
    Logger::debug(LogCategory::general,
                  QString("State: (oldValue: %1, current: %2) - SSOLogin.shared.isLoggedIn: %3")
                      .arg(description(change.oldValue), description(change.current),
                           m_ssoLogin.isLoggedIn() ? "true" : "false"));
    if (change.current == AccessRestrictionState::fullAccess) {
        Logger::debug(LogCategory::general,
                      "[PAUSE_TRACE] Access restored to fullAccess from " + description(change.oldValue));
        m_session->tasks.launch(restoreAccess(change.oldValue));
    } else if (change.current == AccessRestrictionState::ipRestricted) {
        if (!std::exchange(m_session->isHeldByRestriction, true))
            m_reportManager.input.send(ReportManager::ConditionalAccessPause{true});
        // The user may have resumed or closed the window meanwhile. Each refused request repeats the news,
        // so an open window is not pulled forward for each, but a closed one comes back.
        if (!m_paused) {
            Logger::debug(LogCategory::general, "Paused due to ip restricted");
            pause();
        }
        if (!windows().commonErrorWindow.window())
            showCommonErrorWindow();
    }
}

Task<> VantorelApp::restoreAccess(AccessRestrictionState oldState)
{
    const bool wasHeld = std::exchange(m_session->isHeldByRestriction, false);
    if (wasHeld) {
        m_reportManager.input.send(ReportManager::ConditionalAccessPause{false});
        windows().commonErrorWindow.close();
    }
    if (m_session->isLoginUnfinished) {
        // The session limit, the first sync and the push channel were all left out.
        m_loginFlow.cancelAll();
        co_return m_loginFlow.launch(completeLogin(*m_loginInfo, LoginStage::afterRestriction));
    }
    if (m_session->isReconnectOwed)
        co_await reconnectExtension();
    if (wasHeld) {
        co_await restorePushChannelIfNeeded();
        resumeIfNeeded(oldState);
    }
}

void VantorelApp::showCommonErrorWindow()
{
    windows().commonErrorWindow.show(
        {.title = localized("exp_conditional_access_title"), .isMinimizable = true}, [this] {
            return new IPRestrictedErrorView([this] { m_session->tasks.launch(recheckAccessRestriction()); },
                                             [this] { switchAccount(); });
        });
}

Task<> VantorelApp::recheckAccessRestriction()
{
    windows().showLoadingIndicator();
    const auto hide = qScopeGuard([this] { windows().hideLoadingIndicator(); });
    co_await AccessRestrictionManager::shared().evaluateAccessRestriction();
    if (!AccessRestrictionManager::shared().isIPRestricted())
        windows().commonErrorWindow.close();
}

void VantorelApp::switchAccount()
{
    windows().commonErrorWindow.close();
    userLogout();
    userLogin();
}

/// A reconnect that is refused asks for the next one by itself, so three requests in a row end the login.
Task<> VantorelApp::reauthorize()
{
    LazyLogger log(
        LogCategory::reauthorization,
        QString("Reconnect attempt %1/%2").arg(m_session->reconnectAttempts).arg(kMaxRequestAttempts));
    if (m_session->isReconnecting)
        co_return log.info("Reconnect already in progress, skipping duplicate event");

    const int attempt = ++m_session->reconnectAttempts;
    if (attempt >= kMaxRequestAttempts) {
        log.error(QString("Could not reconnect after %1 attempts - logout").arg(kMaxRequestAttempts));
        tokenRefreshFail();
        // The sign-on layer signs out only a login that it still holds, and it may have dropped its own.
        if (m_loginInfo)
            runLogout(LocalNotification::unconnectedNetwork());
        co_return;
    }
    log.info(QString("Try reconnect with attempt: %1").arg(attempt));
    m_session->isReconnecting = true;
    try {
        co_await connect();
        m_session->reconnectAttempts = 0;
        log.info("Reconnect succeeded, reset attempt counter");
    } catch (const Error& error) {
        log.error(QString("Reconnect attempt %1 failed: ").arg(attempt) + describe(error));
    }
    m_session->isReconnecting = false;
}

} // namespace vantorel
