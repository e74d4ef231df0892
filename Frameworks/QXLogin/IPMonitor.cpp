#include "QXLogin/IPMonitor.h"

#include "Common/Device.h"
#include "Logger/Logger.h"
#include "Networker/Networker.h"
#include "Platform/system/NetworkPath.h"
#include "QXLogin/SSOLogin.h"

namespace vantorel {
namespace {

QString currentAddress()
{
    return NetworkPath::isReachable() ? Device::ipAddress().value_or("") : "";
}

} // namespace

IPMonitor& IPMonitor::shared()
{
    // Never destroyed: what it has under way needs the application object.
    static auto* const monitor = new IPMonitor;
    return *monitor;
}

IPMonitor::IPMonitor()
    : m_address(currentAddress())
    , m_pathChanges(NetworkPath::changed().subscribe([this] { m_address.set(currentAddress()); }))
    , m_loginChanges(
          SSOLogin::shared().loginInfo.changes().subscribe([this](const auto&) { m_check.cancelAll(); }))
{}

void IPMonitor::checkAcl()
{
    // One at a time: a refusal is itself a reason for callers to ask again.
    if (SSOLogin::shared().isLoggedIn() && m_check.isIdle())
        m_check.launch(askService());
}

Task<> IPMonitor::askService()
{
    try {
        // A refused address is the access restriction's business: it may lift, and the session outlasts it.
        if (const AclResponseModel answer = co_await Networker::shared().checkAcl(); !answer.checkResult)
            Logger::warn(LogCategory::login, "The access list does not admit " + answer.userIp);
    } catch (const Error& error) {
        Logger::warn(LogCategory::login, "The access list could not be checked: " + describe(error));
        const auto* refusal = dynamic_cast<const OblenBoxAPIError*>(&error);
        if (SSOLoginDelegate* delegate = SSOLogin::shared().loginDelegate;
            delegate && refusal && refusal->aclDenied)
            delegate->sessionEnded();
    }
}

} // namespace vantorel
