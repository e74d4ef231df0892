#include "status/SessionManager.h"

#include "Common/Device.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Networker/Networker.h"
#include "Platform/system/Scheduler.h"
#include "QXLogin/SSOLogin.h"
#include "status/AccessRestrictionManager.h"
#include "toolkit/VantorelAlert.h"

#include <QCoreApplication>

namespace vantorel::SessionManager {
namespace {

constexpr auto kExplanationDelay = 500ms;

Task<> signInAndExplain(LoginData loginData, Task<> explanation)
{
    const Deferred<> nextTurn;
    post(qApp, [nextTurn] { nextTurn.resolve(); });
    co_await nextTurn;

    if (loginData == LoginData::remove)
        SSOLogin::shared().removeAll();
    SSOLogin::shared().login(false);
    co_await sleepFor(kExplanationDelay);
    co_await explanation;
}

Task<> warn(QString message)
{
    VantorelAlert::show({}, message, VantorelAlert::Style::warning, {{localized("alert_confirm")}});
    co_return;
}

} // namespace

Task<bool> checkSessionLimit()
{
    if (AccessRestrictionManager::shared().isIPRestricted()) {
        Logger::warn(LogCategory::login, "[SESSION_LIMIT] Skip session limit check due to IP restriction");
        co_return true;
    }

    SessionsListResponse sessions;
    try {
        sessions = co_await Networker::shared().getSessionsList();
    } catch (const std::exception& error) {
        Logger::error(LogCategory::login, "Failed to check session limit: " + describe(error));
        co_return false;
    }

    const std::optional<QString> ownAddress = Device::ipAddress();
    const auto count = std::ranges::count_if(
        sessions.clients, [&](const ClientSession& session) { return session.clientIp != ownAddress; });
    Logger::info(LogCategory::login,
                 QString("Current active sessions: %1/%2").arg(count).arg(maxSessionsAllowed));
    if (count >= maxSessionsAllowed)
        Logger::warn(LogCategory::login,
                     QString("Maximum session limit reached: %1 sessions active").arg(count));
    co_return count < maxSessionsAllowed;
}

void relogin(LoginData loginData, Task<> explanation)
{
    // Never destroyed: an alert that is still open cannot be closed once the application object is gone.
    static auto* const tasks = new TaskScope;
    tasks->launch(signInAndExplain(loginData, std::move(explanation)));
}

void showReloginAlert(const QString& message)
{
    relogin(LoginData::keep, warn(message));
}

} // namespace vantorel::SessionManager
