#pragma once

#include "Common/DownloadedFilesReport.h"
#include "Common/DriveEvent.h"
#include "Common/SyncInfo.h"
#include "Common/SyncMessage.h"
#include "Common/VantorelType.h"
#include "Platform/system/Task.h"

namespace vantorel {

enum class AlertStyle { warning, informational, critical };

constexpr auto rawValues(AlertStyle)
{
    using enum AlertStyle;
    return std::to_array<RawValue<AlertStyle>>(
        {{warning, "warning"}, {informational, "informational"}, {critical, "critical"}});
}

struct AlertRequest {
    std::optional<QString> message;
    std::optional<QString> information;
    AlertStyle alertStyle = AlertStyle::informational;
    std::optional<QString> primaryButtonText;
    /// For `showAlert` only.
    std::optional<QString> secondaryButtonText;
    /// For `showAlertWithSuppression` only.
    std::optional<QString> suppressionTitle;
    CODABLE(message, information, alertStyle, primaryButtonText, secondaryButtonText, suppressionTitle)
};

struct SuppressionAnswer {
    bool confirmed = false;
    bool suppressed = false;
    CODABLE(confirmed, suppressed)
};

/// What the sync extension asks of the application. A call that answers a task has a reply.
class HostAppProtocol {
public:
    virtual ~HostAppProtocol() = default;

    virtual void sendMottick(QString code) = 0;

    /// True if the primary button was chosen.
    virtual Task<bool> showAlert(AlertRequest request) = 0;
    virtual Task<SuppressionAnswer> showAlertWithSuppression(AlertRequest request) = 0;

    /// Asks for each file to be read once, which makes the extension take it up again.
    virtual void notifyPausedFiles(QStringList itemIds) = 0;

    virtual void deliverSystemNotification(DriveEvent event) = 0;
    virtual void folderUpdateNotification(QString folderName, SyncMessage message) = 0;

    virtual void sendSyncReport(SyncInfo report) = 0;
    virtual void deleteSyncReport(QString localId) = 0;
    virtual void sendDownloadedFileReport(DownloadedFilesReport report) = 0;
    /// The same report as JSON text.
    virtual void sendDownloadedFileReportAsData(QString json) = 0;
    virtual void sendConversionSummary(ConversionSummary summary) = 0;

    virtual void shouldSubscribeTopics(QStringList topics, VantorelType driveType) = 0;
    virtual void shouldUnsubscribeTopics(QStringList topics, VantorelType driveType) = 0;

    /// True while the network address is restricted; the user is then shown why.
    virtual Task<bool> evaluateRestrictedMode() = 0;
    virtual Task<bool> shouldContinueCurrentTask() = 0;
    virtual Task<bool> checkAuthentication() = 0;
    virtual Task<bool> isPausing() = 0;
    virtual Task<bool> isObservingDownloadReport() = 0;
    virtual Task<bool> getDeleteNotification() = 0;

    virtual void logoutSession() = 0;
};

} // namespace vantorel
