#include "status/ReportManager.h"

#include "Logger/Logger.h"
#include "Platform/system/Overloaded.h"
#include "Platform/system/Scheduler.h"

namespace vantorel {
namespace {

using Kind = AppStatus::Kind;

void logReceived(const QString& name, bool value)
{
    Logger::info(LogCategory::general,
                 "[PAUSE_TRACE] ReportManager received " + name + ": " + (value ? "true" : "false"));
}

} // namespace

ReportManager::ReportManager(std::function<bool()> isNetworkReachable)
    : m_isNetworkReachable(std::move(isNetworkReachable))
{
    input.subscribe(this, [this](const ReportInput& value) { handleReportInput(value); });
    syncInput.subscribe(this, [this](const ReportSyncInput& value) { handleSyncInput(value); });
    // Signed out, the status is the network's, and nothing else would say that it came back.
    NetworkPath::changed().subscribe(this, [this] {
        if (!m_isUserActive)
            publishStatusIfChanged();
    });
}

void ReportManager::recalculateSyncStatus()
{
    publishStatus(computeAppStatus());
}

void ReportManager::handleReportInput(const ReportInput& reportInput)
{
    match(
        reportInput, [this](const UserActive& user) { activate(user.loginInfo); },
        [this](MqttOnline channel) {
            m_isMQTTOnline = channel.isOnline;
            publishStatusIfChanged();
        },
        [this](PauseStatus pause) {
            logReceived("pauseStatus", pause.isPaused);
            m_isSyncPaused = pause.isPaused;
            publishStatusIfChanged();
        },
        [this](ConditionalAccessPause pause) {
            logReceived("conditionalAccessPause", pause.isPaused);
            m_isConditionalAccessPaused = pause.isPaused;
            publishStatusIfChanged();
        },
        [this](ClearData) { clearReports(); }, [this](UserLogout) { logOut(); },
        // No flag stands for this, so it stays on display until the status really changes.
        [this](FileproviderDisconnected) { publishReports(AppStatus{Kind::networkOff}); });
}

void ReportManager::handleSyncInput(const ReportSyncInput& reportInput)
{
    match(
        reportInput, [this](const Add& added) { addReport(added.report); },
        [this](const AddDownloadReportOutput& added) {
            if (std::exchange(m_downloadReport, added.report) != added.report)
                enqueue(DownloadedFilesReportOutput{added.report});
        },
        [this](ForgetDownloadReport) { m_downloadReport.reset(); },
        [this](const Delete& deleted) {
            m_reports.removeFile(deleted.localId);
            publishReports(refreshAppStatus());
        },
        [this](DeleteAllFailedReports) {
            m_reports.removeAll(m_reports.failed());
            publishReports(refreshAppStatus());
        },
        [this](DeleteAllConflictedReports) {
            m_reports.removeAll(m_reports.conflicted());
            publishReports(refreshAppStatus());
        },
        [this](RemoveAll) {
            m_reports = {};
            publishReports(refreshAppStatus());
        });
}

void ReportManager::activate(const LoginInfo& loginInfo)
{
    const bool isRenewal = m_isUserActive && !loginInfo.isInactive;
    m_isUserActive = !loginInfo.isInactive;
    if (m_isUserActive)
        m_isClearData = false;
    // A new login starts from a clean slate, but renewing one must not hide a pause or a failure.
    publishStatus(isRenewal ? computeAppStatus() : AppStatus{Kind::normal});
}

void ReportManager::logOut()
{
    clearReports();
    m_isUserActive = false;
    m_downloadReport.reset();
    publishStatus({Kind::logout});
    enqueue(LogoutOutput{});
}

void ReportManager::clearReports()
{
    m_isConditionalAccessPaused = false;
    m_isClearData = true;
    m_reports = {};
    publishReports(refreshAppStatus());
}

void ReportManager::addReport(const SyncInfo& report)
{
    if (!m_isUserActive || (report.task.file && report.task.file->isIgnored))
        return;
    if (report.syncStatus == SyncStatus::cancelled && !std::exchange(m_hasLoggedCancellation, true))
        Logger::debug(LogCategory::syncReport,
                      "Item: " + report.filename.left(200) + " progress was cancelled");
    m_reports.merge(report);
    publishReports(refreshAppStatus());
}

AppStatus ReportManager::computeAppStatus() const
{
    const qsizetype total = m_reports.all().size();
    const qsizetype finished = m_reports.finishedCount();
    const qsizetype failed = m_reports.failed().size();
    const qsizetype conflicted = m_reports.conflicted().size();

    if (!m_isUserActive)
        return {m_isNetworkReachable() ? Kind::logout : Kind::networkOff};
    if (!m_isMQTTOnline)
        return {Kind::networkOff};
    if (m_isConditionalAccessPaused) {
        Logger::info(LogCategory::general,
                     "[PAUSE_TRACE] ReportManager setting appStatus=.pauseConditionalAccess "
                     "(isConditionalAccessPaused=true)");
        return {Kind::pauseConditionalAccess};
    }
    if (total == 0)
        return {Kind::normal};
    if (m_isSyncPaused) {
        Logger::info(LogCategory::general,
                     "[PAUSE_TRACE] ReportManager setting appStatus=.pause (isSyncPaused=true)");
        return {Kind::pause};
    }
    if (finished != total)
        return {Kind::syncing, total, finished, failed, conflicted};
    if (failed + conflicted == 0 || m_isClearData)
        return {.kind = Kind::completed, .total = total, .failed = failed};
    return {.kind = Kind::failed, .failed = failed, .conflicted = conflicted};
}

/// The new status, if it is news: only while syncing do the counts matter.
std::optional<AppStatus> ReportManager::refreshAppStatus()
{
    const AppStatus status = computeAppStatus();
    if (status.kind == m_cachedStatus.kind && (status.kind != Kind::syncing || status == m_cachedStatus))
        return std::nullopt;
    Logger::debug(LogCategory::general, "[PAUSE_TRACE] ReportManager appStatus changed: "
                                            + m_cachedStatus.description() + " -> " + status.description());
    m_cachedStatus = status;
    return status;
}

void ReportManager::publishStatusIfChanged()
{
    if (const auto status = refreshAppStatus())
        publishReports(status);
}

void ReportManager::publishStatus(const AppStatus& status)
{
    m_cachedStatus = status;
    publishReports(status);
}

void ReportManager::publishReports(const std::optional<AppStatus>& status)
{
    if (!m_openUpdate)
        m_openUpdate.emplace();
    if (status)
        m_openUpdate->appStatus = status;
    scheduleDelivery();
}

void ReportManager::enqueue(ReportOutput reportOutput)
{
    closeUpdate();
    m_outbox.push_back(std::move(reportOutput));
    scheduleDelivery();
}

void ReportManager::closeUpdate()
{
    if (!m_openUpdate)
        return;
    const std::optional<AppStatus> status = std::exchange(m_openUpdate, {})->appStatus;
    m_hasLoggedCancellation = false;
    m_outbox.emplace_back(SyncReportsUpdate{status, m_reports.all().first(itemLimit), m_reports.failed(),
                                            m_reports.conflicted()});
}

void ReportManager::scheduleDelivery()
{
    if (!std::exchange(m_isDeliveryScheduled, true))
        post(this, [this] { deliver(); });
}

void ReportManager::deliver()
{
    m_isDeliveryScheduled = false;
    closeUpdate();
    for (const ReportOutput& reportOutput : std::exchange(m_outbox, {}))
        output.send(reportOutput);
}

} // namespace vantorel
