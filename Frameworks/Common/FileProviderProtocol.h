#pragma once

#include "Common/DownloadedFilesReport.h"
#include "Common/SyncMessage.h"
#include "Common/VantorelType.h"
#include "Platform/system/Task.h"

namespace vantorel {

struct UserModel {
    QString userId;
    qint64 domainId = 0;
    bool isAdministrator = false;
    QStringList restrictedExtensions;
    CODABLE(userId, domainId, isAdministrator, restrictedExtensions)
};

/// The My Drive figures, in bytes.
struct Quota {
    qint64 used = 0;
    qint64 total = 0;
    qint64 unused = 0;
    CODABLE(used, total, unused)

    bool operator==(const Quota&) const = default;
};

/// What the application asks of the sync extension. A call that answers a task has a reply, and throws
/// `DriveError` if the extension refuses or goes away; the others are sent and forgotten.
class FileProviderProtocol {
public:
    virtual ~FileProviderProtocol() = default;

    /// `cookies` holds one cookie a line. The drive folder is that of the registered domain.
    virtual Task<> updateAuth(UserModel user, QString cookies) = 0;
    virtual void updateResourceLocation(qint64 location) = 0;
    virtual void updateMyDriveVisibility(bool isVisible) = 0;
    virtual void updateMessageRoomVisibility(bool isVisible) = 0;
    virtual Task<> logout() = 0;
    virtual Task<> deleteDB() = 0;

    virtual Task<> pauseSync() = 0;
    /// Ends a pause too. Throws `alreadySyncing` if a run is under way.
    virtual Task<> doSync(bool shouldReloadMyDrive) = 0;
    virtual void retryFailedItems() = 0;

    virtual Task<Quota> getQuota() = 0;
    virtual Task<DownloadedFilesReport> getAllDownloadedFiles() = 0;
    /// Answers whether the work was accepted; `sendConversionSummary` tells how it went.
    virtual Task<bool> convertItemsToOnline(QStringList itemIds) = 0;
    /// Makes the files that were not used for that many days online-only.
    virtual Task<bool> deleteDownloadedFileBy(qint64 days) = 0;

    virtual Task<VantorelType> getDriveType(QString itemId) = 0;
    virtual Task<std::optional<qint64>> resourceLocation(QString itemId) = 0;

    /// The extension answers with `shouldSubscribeTopics`.
    virtual void requestSubscribe() = 0;
    virtual Task<bool> isMessageFromCurrentDevice(QString clientKey) = 0;
    virtual void didReceive(SyncMessage message) = 0;
    virtual Task<> markCollaborativeDrivesRootDirty(QStringList targets) = 0;

    virtual void languageChanged() = 0;
};

} // namespace vantorel
