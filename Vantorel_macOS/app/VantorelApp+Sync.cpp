#include "Common/CommonConstants.h"
#include "Common/DriveError.h"
#include "Common/Localization.h"
#include "Platform/system/Defaults.h"
#include "app/VantorelAppDelegate.h"
#include "notices/OldDriveRunningPublisher.h"
#include "toolkit/VantorelAlert.h"

namespace vantorel {
namespace {

/// Stores which entries the file manager's menu has for this user, and answers whether it must be reloaded.
/// The first change ends this; the next sync takes up the others.
bool updateShareLinkMenuVisibility(const UserResponse& user)
{
    using namespace CommonConstants;
    Defaults& defaults = Defaults::shared();
    if (const auto& policy = user.domainSetting) {
        const auto& link = policy->driveLink;
        if (link && link->useOfficeLink && link->useSecurityLink && link->usePublicLink) {
            const bool hasLinks = *link->useOfficeLink || *link->useSecurityLink || *link->usePublicLink
                                  || link->usePasswordLink;
            if (defaults.updateIfNeeded(linkMenuVisibility, hasLinks))
                return true;
        }
        if (defaults.updateIfNeeded(fileRequestMenuVisibility, policy->useFileRequest))
            return true;
    }
    return user.serviceFunction
           && defaults.updateIfNeeded(
               sendEmailMenuVisibility,
               user.serviceFunction->onServiceDetails.contains(ServiceDetails::mailWeb));
}

QString text(bool value)
{
    return value ? "true" : "false";
}

} // namespace

void VantorelApp::setPaused(bool isPaused)
{
    m_paused = isPaused;
    m_reportManager.input.send(ReportManager::PauseStatus{isPaused});
}

void VantorelApp::pause()
{
    Logger::info(LogCategory::general, "[PAUSE_TRACE] pause() called");
    m_session->tasks.launch(pauseSync());
}

void VantorelApp::resume()
{
    Logger::info(LogCategory::general, "[PAUSE_TRACE] resume() called");
    m_session->tasks.launch(resumeSync());
}

Task<> VantorelApp::pauseSync()
{
    Logger::debug(LogCategory::general, "[PAUSE_TRACE] pauseSync() setting paused=true");
    setPaused(true);
    if (FileProviderProtocol* service = extensionIfReachable()) {
        co_await service->pauseSync();
        m_reportManager.recalculateSyncStatus();
    }
}

Task<> VantorelApp::resumeSync()
{
    LazyLogger log(LogCategory::general, "Resume sync");
    log.info("[PAUSE_TRACE] resumeSync() setting paused=false");
    setPaused(false);
    try {
        co_await doSync(&log);
    } catch (const Error& error) {
        log.error("[PAUSE_TRACE] resumeSync() failed with error: " + describe(error)
                  + ", setting paused=true");
        setPaused(true);
    }
}

Task<> VantorelApp::doSync(LazyLogger* log)
{
    try {
        FileProviderProtocol& service = extension();
        const bool shouldReload = m_session->user && updateShareLinkMenuVisibility(*m_session->user);
        log->info("Should reload context menu: " + text(shouldReload));
        co_await service.doSync(shouldReload);
    } catch (const DriveError& error) {
        if (!error.isAlreadySyncing())
            throw;
        co_return log->info("Already syncing, skip `recalculateSyncStatus`");
    }
    co_await applyStorageSense(log);
    m_reportManager.recalculateSyncStatus();
}

Task<> VantorelApp::resync()
{
    try {
        co_await extension().doSync(false);
        Logger::debug(LogCategory::general, "Sending resync signal completes");
    } catch (const DriveError& error) {
        Logger::debug(LogCategory::general, "The resync signal was not taken: " + describe(error));
    }
}

void VantorelApp::resumeIfNeeded(AccessRestrictionState oldState)
{
    if (!m_paused || m_session->isHeldByRestriction || OldDriveRunningPublisher::shared().isRunning())
        return;
    Logger::debug(LogCategory::general, "Resume on state change - old state: " + description(oldState));
    resume();
}

Task<> VantorelApp::applyStorageSense(LazyLogger* log)
{
    const qint64 days = m_settingsManager.settingsStorage().get().basicSettings.storageSenseTime;
    if (days < 1)
        co_return;
    bool isDone = false;
    try {
        isDone = co_await extension().deleteDownloadedFileBy(days);
    } catch (const Error& error) {
        log->error(describe(error));
    }
    log->info("Delete downloaded files by Storage sense time if needed: " + text(isDone));
}

void VantorelApp::retryFailedItems()
{
    if (FileProviderProtocol* service = extensionIfReachable())
        service->retryFailedItems();
    m_reportManager.syncInput.send(ReportManager::DeleteAllFailedReports{});
}

Task<> VantorelApp::fetchUserQuota()
{
    std::optional<Quota> quota;
    try {
        if (m_loginInfo)
            quota = co_await extension().getQuota();
    } catch (const Error& error) {
        Logger::error(LogCategory::general, "Could not fetch user quota with error: " + describe(error));
    }
    settingViewModel.input.send(SettingInput::UpdateQuota{quota});
}

void VantorelApp::openDownloadManager()
{
    downloadViewModel.isLoading.set(true);
    m_delegate.openDownloadManager();
    m_session->tasks.launch(loadDownloadedFiles());
}

Task<> VantorelApp::loadDownloadedFiles()
{
    Logger::debug(LogCategory::general, "start getAllDownloadedFiles");
    try {
        DownloadedFilesReport report = co_await extension().getAllDownloadedFiles();
        const qsizetype count =
            report.myDrive.size() + report.collaboDrive.size() + report.messageRoom.size();
        Logger::debug(LogCategory::general, QString("result getAllDownloadedFiles %1 files").arg(count));
        // The window is waiting for this one, even if it equals the last.
        m_reportManager.syncInput.send(ReportManager::ForgetDownloadReport{});
        sendDownloadedFileReport(std::move(report));
    } catch (const Error&) {
        Logger::error(LogCategory::general, "Failed to connect to Extension");
        downloadViewModel.showLoadFailure();
    }
}

Task<> VantorelApp::convertItemsToOnline(QStringList itemIds)
{
    FileProviderProtocol* service = extensionIfReachable();
    if (!service)
        co_return;
    // The watch starts first: the summary may overtake the reply, and the extension may die before either.
    m_session->conversionTimeout.start(30s, [] {
        VantorelAlert::show(localized("ALERT_CHANGE_ONLINE_TITLE"), localized("ALERT_CHANGE_ONLINE_STOP"));
    });
    if (!co_await service->convertItemsToOnline(itemIds))
        m_session->conversionTimeout.stop();
}

void VantorelApp::deleteOldDriveIfRunning()
{
    OldDriveRunningPublisher::shared().state.changes().subscribe(
        &m_subscriber, [this](OldDriveRunning state) {
            if (state == OldDriveRunning::running) {
                Logger::info(LogCategory::general, "[PAUSE_TRACE] Old drive detected - calling pause()");
                pause();
                OldDriveRunningPublisher::shared().confirmOldDriveRemoval();
            } else {
                Logger::debug(LogCategory::general, "[PAUSE_TRACE] Old drive removed - calling resume()");
                // A restriction keeps its own pause, and ends it when it lifts.
                if (!m_session->isHeldByRestriction)
                    resume();
            }
        });
}

} // namespace vantorel
