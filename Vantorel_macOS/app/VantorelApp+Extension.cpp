#include "Common/DriveError.h"
#include "Common/DriveWebLink.h"
#include "Common/Localization.h"
#include "Networker/CookieText.h"
#include "Networker/Networker.h"
#include "app/VantorelApp.h"
#include "toolkit/VantorelAlert.h"

namespace vantorel {
namespace {

bool isRegistered(const SyncDomain& domain)
{
    try {
        return std::ranges::count(SyncDomains::all(), domain.identifier, &SyncDomain::identifier) > 0;
    } catch (const Error& error) {
        Logger::error(LogCategory::login, "Error occured while fetching domains - code: " + describe(error));
        return false;
    }
}

} // namespace

FileProviderProtocol& VantorelApp::extension()
{
    if (!m_loginInfo)
        throw DriveError(DriveError::Code::notLoggedIn);
    return m_extension.serviceInterface();
}

FileProviderProtocol* VantorelApp::extensionIfReachable()
{
    try {
        return &extension();
    } catch (const DriveError&) {
        return nullptr;
    }
}

bool VantorelApp::isDriveAdministrator() const
{
    const auto& user = m_session->user;
    return user && user->drive && user->drive->isDriveAdministrator == true;
}

Task<> VantorelApp::connect()
{
    extension(); // Throws before the service is troubled for nothing.
    updateCookie();
    const QStringList expand{"userDetail", "serviceFunction", "isDriveAdministrator", "domainSetting"};
    const UserResponse user = co_await Networker::shared().getUserInfo(expand);
    m_session->user = user;
    const UserModel identity{.userId = user.userId,
                             .domainId = user.domainId,
                             .isAdministrator = isDriveAdministrator(),
                             .restrictedExtensions = user.domainSetting
                                                         ? user.domainSetting->restrictedExtensions
                                                         : QStringList()};
    co_await extension().updateAuth(identity, m_loginInfo->cookieText());
}

/// An extension that has restarted knows nothing, so it is told again all that the sign-in told it.
Task<> VantorelApp::reconnectExtension()
{
    LazyLogger log(LogCategory::extension, "The extension asks to be connected");
    m_session->isReconnectOwed = false;
    try {
        co_await connect();
        updateResourceLocation();
        updateDriveVisibility();
        requestSubscribe();
        m_reportManager.recalculateSyncStatus();
        co_await (m_paused ? pauseSync() : doSync(&log));
    } catch (const Error& error) {
        log.error(describe(error));
        m_session->isReconnectOwed = true;
    }
}

void VantorelApp::updateCookie()
{
    if (m_loginInfo->cookies.isEmpty()) {
        Logger::error(LogCategory::login, "Invalid cookie");
        throw DriveError(DriveError::Code::invalidCookie);
    }
    toCookieStorage(m_loginInfo->cookieText());
}

void VantorelApp::updateResourceLocation()
{
    if (m_session->user)
        extension().updateResourceLocation(m_session->user->resourceLocation);
}

void VantorelApp::updateDriveVisibility()
{
    if (!m_session->user)
        return;
    const auto& functions = m_session->user->serviceFunction;
    if (functions)
        settingViewModel.usePrivateFolder.set(functions->usePrivateFolder);
    if (FileProviderProtocol* service = extensionIfReachable()) {
        if (functions)
            service->updateMyDriveVisibility(functions->usePrivateFolder);
        service->updateMessageRoomVisibility(functions && functions->onServices.contains("message"));
    }
}

Task<> VantorelApp::addNewDomainIfNeeded()
{
    registerDomainIfNeeded();
    co_await connect();
}

void VantorelApp::registerDomainIfNeeded()
{
    if (!m_loginInfo)
        throw DriveError(DriveError::Code::notLoggedIn);
    const SyncDomain domain = m_loginInfo->domain();
    if (isRegistered(domain))
        return;
    // Only the user's own domain is needed; each step before it is tried even when the one before failed.
    try {
        removeAllCurrentDomains();
    } catch (const Error& error) {
        Logger::warn(LogCategory::login, "The earlier domains were not removed: " + describe(error));
    }
    try {
        SyncDomains::add(LoginInfo::dummy());
    } catch (const Error& error) {
        Logger::warn(LogCategory::login, "The placeholder domain was not added: " + describe(error));
    }
    SyncDomains::add(domain);
    Logger::info(LogCategory::login,
                 "Adding domain: " + domain.displayName + '/' + domain.identifier + " succeeded!!!");
}

void VantorelApp::removeAllCurrentDomains()
{
    try {
        m_tasks.launch(extension().deleteDB());
    } catch (const DriveError& error) {
        Logger::error(LogCategory::login, "Failed to delete DB with error: " + describe(error));
    }
    SyncDomains::removeAll();
}

Task<> VantorelApp::resetDomains()
{
    removeAllCurrentDomains();
    co_await addNewDomainIfNeeded();
}

Task<std::optional<qint64>> VantorelApp::resourceLocation(QString itemId)
{
    try {
        co_return co_await extension().resourceLocation(itemId);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

Task<> VantorelApp::showExtensionDisabledAlert()
{
    const auto choice = co_await VantorelAlert::ask(
        localized("alert_systemconfig_setting_title"), localized("alert_systemconfig_setting_sub_kx"),
        VantorelAlert::Style::informational,
        {localized("popup_update_linktext"), localized("alert_confirm")});
    if (choice == 0)
        openInBrowser(QUrl(DriveWebLink::extensionGuide()));
}

} // namespace vantorel
