#include "status/AccessRestrictionManager.h"

#include "Logger/Logger.h"
#include "Networker/Networker.h"
#include "Networker/OblenBoxAPIError.h"
#include "Platform/system/Scheduler.h"
#include "QXLogin/IPMonitor.h"
#include "QXLogin/SSOLogin.h"

namespace vantorel {
namespace {

constexpr int kMaxRetries = 2;
constexpr auto kRetryStep = 2s;

bool canCheck()
{
    return SSOLogin::shared().isLoggedIn() && !IPMonitor::ipMonitorPublisher()->isEmpty();
}

} // namespace

QString description(AccessRestrictionState state)
{
    switch (state) {
    case AccessRestrictionState::fullAccess: return "fullAccess";
    case AccessRestrictionState::ipRestricted: return "ipRestricted";
    case AccessRestrictionState::logout: break;
    }
    return "logout";
}

AccessRestrictionManager& AccessRestrictionManager::shared()
{
    // Never destroyed: a request under way cannot be aborted once the application object is gone.
    static auto* const manager = new AccessRestrictionManager;
    return *manager;
}

AccessRestrictionManager::AccessRestrictionManager()
    : m_restrictionObserver(networkErrorIPRestricted().subscribe([this](const OblenBoxAPIError& error) {
        // An answer that arrives after the sign-out must not restrict the next user.
        if (SSOLogin::shared().isLoggedIn())
            setIPRestricted(error);
    }))
{}

void AccessRestrictionManager::setupSubscriptions()
{
    m_subscriptions.clear();
    m_subscriptions.push_back(
        SSOLogin::shared().loginInfo.changes().subscribe([this](const std::optional<LoginInfo>& login) {
            if (login)
                restartCheck();
        }));
    m_subscriptions.push_back(
        IPMonitor::ipMonitorPublisher().changes().subscribe([this](const QString&) { restartCheck(); }));
    m_subscriptions.push_back(
        m_output.changes().subscribe([](Transition) { IPMonitor::shared().checkAcl(); }));

    IPMonitor::shared().checkAcl();
    restartCheck();
}

Task<> AccessRestrictionManager::evaluateAccessRestriction()
{
    const Deferred<> answered = m_waiting.emplace_back();
    restartCheck();
    co_await answered;
}

void AccessRestrictionManager::setIPRestricted(const OblenBoxAPIError& error)
{
    if (error.kind != OblenBoxAPIError::Kind::ipRestrict)
        return;
    ipRestrictedString.set(error.detail);
    Logger::error(LogCategory::general, "Access denied due to restricted IP: " + error.detail);
    setState(AccessRestrictionState::ipRestricted);
}

void AccessRestrictionManager::reset()
{
    m_subscriptions.clear();
    m_check.cancelAll();
    setState(AccessRestrictionState::logout);
    releaseWaiting();
}

void AccessRestrictionManager::restartCheck()
{
    m_check.cancelAll();
    m_check.launch(runCheck());
}

Task<> AccessRestrictionManager::runCheck()
{
    co_await checkWithRetries();
    releaseWaiting();
}

Task<> AccessRestrictionManager::checkWithRetries()
{
    for (int retry = 1; canCheck() && !co_await askService(); ++retry) {
        if (!SSOLogin::shared().isLoggedIn()) {
            Logger::debug(LogCategory::general, "Can't retry in logged out mode");
            co_return setState(AccessRestrictionState::logout);
        }
        if (retry > kMaxRetries) {
            Logger::error(LogCategory::login, "Max retries reached, setting state to unknown");
            co_return setState(AccessRestrictionState::logout);
        }
        const std::chrono::seconds delay = kRetryStep * retry;
        Logger::info(
            LogCategory::login,
            QString("Retrying access check (%1/%2) in %3.0s").arg(retry).arg(kMaxRetries).arg(delay.count()));
        co_await sleepFor(delay);
    }
}

/// False if the service said neither yes nor no.
Task<bool> AccessRestrictionManager::askService()
{
    try {
        co_await Networker::shared().getUserInfo({rawValue(UserExpandField::userDetail)});
    } catch (const std::exception& error) {
        const auto* const refusal = dynamic_cast<const OblenBoxAPIError*>(&error);
        if (!refusal || refusal->kind != OblenBoxAPIError::Kind::ipRestrict) {
            Logger::error(LogCategory::general, "Unexpected error during access check: " + describe(error));
            co_return false;
        }
        ipRestrictedString.set(refusal->detail);
        Logger::error(LogCategory::general, "Access check failed: ipRestricted, detail: " + refusal->detail);
        setState(AccessRestrictionState::ipRestricted);
        co_return true;
    }
    setState(AccessRestrictionState::fullAccess);
    Logger::info(LogCategory::general, "Access check passed - current state: " + description(state()));
    co_return true;
}

void AccessRestrictionManager::releaseWaiting()
{
    for (const Deferred<>& caller : std::exchange(m_waiting, {}))
        caller.resolve();
}

void AccessRestrictionManager::setState(AccessRestrictionState newState)
{
    m_output.set({state(), newState});
}

} // namespace vantorel
