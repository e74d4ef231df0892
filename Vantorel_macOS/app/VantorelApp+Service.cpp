#include "Common/Device.h"
#include "Common/Localization.h"
#include "Networker/Networker.h"
#include "app/VantorelAppDelegate.h"
#include "toolkit/DriveInfoAlertWindow.h"
#include "toolkit/VantorelAlert.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace vantorel {
namespace {

Task<> sendClickCode(QString code, QString cookieHeader)
{
    try {
        co_await Networker::shared().sendMotticks(code, cookieHeader, Device::systemVersion());
    } catch (const Error& error) {
        Logger::debug(LogCategory::network, "A click code was not sent: " + describe(error));
    }
}

Task<> readEachOnce(SyncDomain domain, QStringList itemIds)
{
    for (const QString& id : itemIds) {
        const auto path = domain.userVisiblePath(id);
        if (!path || !QFileInfo(*path).isFile()) {
            Logger::warn(LogCategory::extension, "URL: none for the paused item " + id);
            continue;
        }
        const auto readPiece = [file = std::make_shared<QFile>(*path)] {
            return (file->isOpen() || file->open(QIODevice::ReadOnly)) && !file->read(1 << 20).isEmpty();
        };
        while (co_await inBackground(readPiece)) {
        }
    }
}

} // namespace

void VantorelApp::sendMottick(QString code)
{
    m_session->tasks.launch(sendClickCode(code, m_loginInfo ? m_loginInfo->cookieHeader() : QString()));
}

Task<bool> VantorelApp::showAlert(AlertRequest request)
{
    QStringList buttons;
    if (request.primaryButtonText) {
        buttons << *request.primaryButtonText;
        if (request.secondaryButtonText)
            buttons << *request.secondaryButtonText;
    }
    co_return co_await VantorelAlert::ask(request.message.value_or(""), request.information.value_or(""),
                                          static_cast<VantorelAlert::Style>(request.alertStyle), buttons)
        == 0;
}

Task<SuppressionAnswer> VantorelApp::showAlertWithSuppression(AlertRequest request)
{
    const Deferred<SuppressionAnswer> answer;
    const QPointer window = new DriveInfoAlertWindow(
        "ic36_alert_warning", request.message.value_or(""), request.information.value_or(""),
        request.suppressionTitle, request.primaryButtonText.value_or(localized("alert_confirm")),
        [answer](bool confirmed, bool suppressed) {
            answer.resolve(SuppressionAnswer{confirmed, suppressed});
        });
    window->present();
    // If the extension goes away, so does its question.
    const auto close = qScopeGuard([window] {
        if (window)
            window->close();
    });
    co_return co_await answer;
}

void VantorelApp::notifyPausedFiles(QStringList itemIds)
{
    if (m_loginInfo)
        m_session->tasks.launch(readEachOnce(m_loginInfo->domain(), itemIds));
}

void VantorelApp::sendSyncReport(SyncInfo report)
{
    if (!AccessRestrictionManager::shared().isIPRestricted())
        m_reportManager.syncInput.send(ReportManager::Add{std::move(report)});
}

void VantorelApp::deleteSyncReport(QString localId)
{
    m_reportManager.syncInput.send(ReportManager::Delete{localId});
}

void VantorelApp::sendDownloadedFileReport(DownloadedFilesReport report)
{
    m_reportManager.syncInput.send(ReportManager::AddDownloadReportOutput{std::move(report)});
}

void VantorelApp::sendDownloadedFileReportAsData(QString json)
{
    try {
        sendDownloadedFileReport(fromJson<DownloadedFilesReport>(json.toUtf8()));
    } catch (const DecodingError& error) {
        Logger::error(LogCategory::extension, "Failed to decode DownloadedFilesReport: " + describe(error));
    }
}

void VantorelApp::sendConversionSummary(ConversionSummary summary)
{
    if (!m_session->conversionTimeout.isActive())
        return;
    m_session->conversionTimeout.stop();
    if (windows().downloadManagerWindow.window())
        downloadViewModel.showConversionResult(summary);
}

Task<bool> VantorelApp::evaluateRestrictedMode()
{
    const bool isRestricted = AccessRestrictionManager::shared().isIPRestricted();
    if (isRestricted)
        showCommonErrorWindow();
    co_return isRestricted;
}

Task<bool> VantorelApp::shouldContinueCurrentTask()
{
    co_return m_loginInfo && !co_await evaluateRestrictedMode() && !m_paused;
}

Task<bool> VantorelApp::checkAuthentication()
{
    co_return m_loginInfo.has_value();
}

Task<bool> VantorelApp::isPausing()
{
    co_return m_paused;
}

Task<bool> VantorelApp::isObservingDownloadReport()
{
    co_return windows().downloadManagerWindow.window() != nullptr;
}

Task<bool> VantorelApp::getDeleteNotification()
{
    const auto settings = m_settingsManager.loadSettings();
    co_return !settings || settings->notificationSettings.notifyDelete;
}

} // namespace vantorel
