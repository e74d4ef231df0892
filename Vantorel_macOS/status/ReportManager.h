#pragma once

#include "Common/AppStatus.h"
#include "Common/DownloadedFilesReport.h"
#include "Platform/system/NetworkPath.h"
#include "Platform/system/Subject.h"
#include "QXLogin/LoginInfo.h"
#include "status/ReportStore.h"

#include <variant>
#include <vector>

namespace vantorel {

/// Turns the extension's reports and the state of the application into the tray's status and lists.
///
/// An input takes effect at once. The outputs follow from the event loop, in order, and one
/// `SyncReportsUpdate` stands for a whole burst of inputs.
class ReportManager : public QObject {
public:
    struct UserActive {
        LoginInfo loginInfo;
    };
    struct MqttOnline {
        bool isOnline = false;
    };
    struct PauseStatus {
        bool isPaused = false;
    };
    struct ConditionalAccessPause {
        bool isPaused = false;
    };
    struct ClearData {};
    struct UserLogout {};
    struct FileproviderDisconnected {};
    using ReportInput = std::variant<UserActive, MqttOnline, PauseStatus, ConditionalAccessPause, ClearData,
                                     UserLogout, FileproviderDisconnected>;

    struct Add {
        SyncInfo report;
    };
    struct AddDownloadReportOutput {
        DownloadedFilesReport report;
    };
    /// Whoever showed the downloaded files has let go of them, so the next report is news even if equal.
    struct ForgetDownloadReport {};
    struct Delete {
        QString localId;
    };
    struct DeleteAllFailedReports {};
    struct DeleteAllConflictedReports {};
    struct RemoveAll {};
    using ReportSyncInput = std::variant<Add, AddDownloadReportOutput, ForgetDownloadReport, Delete,
                                         DeleteAllFailedReports, DeleteAllConflictedReports, RemoveAll>;

    struct SyncReportsUpdate {
        /// Absent if the status on display still holds.
        std::optional<AppStatus> appStatus;
        /// The first `itemLimit` of them.
        QList<SyncInfo> reports;
        ReportList failedReports;
        ReportList conflictedReports;
    };
    struct DownloadedFilesReportOutput {
        DownloadedFilesReport report;
    };
    struct LogoutOutput {};
    using ReportOutput = std::variant<SyncReportsUpdate, DownloadedFilesReportOutput, LogoutOutput>;

    static constexpr qsizetype itemLimit = 100;

    /// Without a user, `isNetworkReachable` decides between `logout` and `networkOff`.
    explicit ReportManager(std::function<bool()> isNetworkReachable = NetworkPath::isReachable);

    Subject<ReportInput> input;
    Subject<ReportSyncInput> syncInput;
    Subject<ReportOutput> output;

    /// Publishes the lists with the true status, whatever is on display.
    void recalculateSyncStatus();

private:
    void handleReportInput(const ReportInput& reportInput);
    void handleSyncInput(const ReportSyncInput& reportInput);
    void activate(const LoginInfo& loginInfo);
    void logOut();
    void clearReports();
    void addReport(const SyncInfo& report);

    AppStatus computeAppStatus() const;
    std::optional<AppStatus> refreshAppStatus();
    void publishStatusIfChanged();
    void publishStatus(const AppStatus& status);
    void publishReports(const std::optional<AppStatus>& status);

    void enqueue(ReportOutput reportOutput);
    void closeUpdate();
    void scheduleDelivery();
    void deliver();

    std::function<bool()> m_isNetworkReachable;
    bool m_isUserActive = false;
    bool m_isMQTTOnline = false;
    bool m_isSyncPaused = false;
    bool m_isConditionalAccessPaused = false;
    bool m_isClearData = false;

    ReportStore m_reports;
    std::optional<DownloadedFilesReport> m_downloadReport;
    AppStatus m_cachedStatus;

    /// The update that further inputs still join. Its lists are taken when it is closed.
    std::optional<SyncReportsUpdate> m_openUpdate;
    std::vector<ReportOutput> m_outbox;
    bool m_isDeliveryScheduled = false;

    /// Of a burst of cancellations only the first is logged.
    bool m_hasLoggedCancellation = false;
};

} // namespace vantorel
