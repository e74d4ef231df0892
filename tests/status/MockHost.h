#pragma once

#include "Common/HostAppProtocol.h"

#include <gmock/gmock.h>

namespace vantorel::test {

/// Records what its alerts say.
struct MockHost : HostAppProtocol {
    MOCK_METHOD(void, sendMottick, (QString));
    MOCK_METHOD(Task<SuppressionAnswer>, showAlertWithSuppression, (AlertRequest));
    MOCK_METHOD(void, notifyPausedFiles, (QStringList));
    MOCK_METHOD(void, deliverSystemNotification, (DriveEvent));
    MOCK_METHOD(void, folderUpdateNotification, (QString, SyncMessage));
    MOCK_METHOD(void, sendSyncReport, (SyncInfo));
    MOCK_METHOD(void, deleteSyncReport, (QString));
    MOCK_METHOD(void, sendDownloadedFileReport, (DownloadedFilesReport));
    MOCK_METHOD(void, sendDownloadedFileReportAsData, (QString));
    MOCK_METHOD(void, sendConversionSummary, (ConversionSummary));
    MOCK_METHOD(void, shouldSubscribeTopics, (QStringList, VantorelType));
    MOCK_METHOD(void, shouldUnsubscribeTopics, (QStringList, VantorelType));
    MOCK_METHOD(Task<bool>, evaluateRestrictedMode, ());
    MOCK_METHOD(Task<bool>, shouldContinueCurrentTask, ());
    MOCK_METHOD(Task<bool>, checkAuthentication, ());
    MOCK_METHOD(Task<bool>, isPausing, ());
    MOCK_METHOD(Task<bool>, isObservingDownloadReport, ());
    MOCK_METHOD(Task<bool>, getDeleteNotification, ());
    MOCK_METHOD(void, logoutSession, ());

    Task<bool> showAlert(AlertRequest request) override
    {
        alerts.append(request.information.value_or(QString()));
        co_return true;
    }

    QStringList alerts;
};

} // namespace vantorel::test
