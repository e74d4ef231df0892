#pragma once

#include "Common/Brannic.h"
#include "Networker/models/Notification.h"
#include "Networker/models/User.h"
#include "Networker/targets/TargetType.h"

/// The endpoints of the REST API, a function for each.
namespace vantorel::OblenBoxAPI {

using OptionalText = std::optional<QString>;
using OptionalLocation = std::optional<qint64>;

/// Where and under which name an item comes back from the trash.
struct Restoration {
    OptionalText toParentFileId;
    OptionalText filename;
    std::optional<bool> suffixOnDuplicate;
};

// Files

TargetType pathHierarchy(const QString& fileId);
TargetType getFile(const QString& fileId, OptionalLocation resourceLocation);
TargetType getFileList(const QString& parentFileId, OptionalLocation resourceLocation,
                       const OptionalText& cursor);
TargetType checkUpload(const QString& fileId, const QString& fileName, qint64 fileSize,
                       const QString& modifiedTime, OptionalLocation resourceLocation, bool overwrite,
                       bool autoCorrectName, bool suffixOnDuplicate);
TargetType modifyFileInfo(const QString& fileId, const OptionalText& fileName);
TargetType deleteFile(const QString& fileId);
TargetType createFolder(const QString& fileId, const QString& fileName, OptionalLocation resourceLocation);
TargetType move(const QString& fileId, const QString& toParentFileId);
TargetType rename(const QString& fileId, const QString& filename, OptionalLocation resourceLocation,
                  bool suffix);
TargetType restorePersonalFile(const QString& fileId, const Restoration& restoration);
TargetType restoreCollaboFile(const QString& fileId, const QString& collaboDriveId, qint64 resourceLocation,
                              const Restoration& restoration);
TargetType restoreShareFile(const QString& fileId, const QString& shareDriveId, qint64 resourceLocation,
                            const Restoration& restoration);
TargetType generateProgressKey(const QString& fileId, const OptionalText& sharedLinkId);
TargetType copy(const QString& fileId, const OptionalText& sharedLinkId, const QString& toParentFileId,
                const OptionalText& fileName, const OptionalText& progressKey, bool overwrite,
                bool suffixOnDuplicate, bool isAsync);
TargetType updateList(const QString& fileId, qint64 baseTime, const OptionalText& cursor);
TargetType serverTime();

// Drives and shares

TargetType getShareDriveList();
TargetType sharedRootFolder(const QString& fileId);
TargetType sharedSubFolders(const QString& fileId);
TargetType sharedFolders(const OptionalText& expandFields, const OptionalText& cursor, qint64 count,
                         const OptionalText& orderBy);
TargetType sharingFolders(const OptionalText& cursor, const OptionalText& orderBy);
TargetType collaboDrives(const OptionalText& expandFields, const OptionalText& collaboDriveIds,
                         std::optional<bool> includeHidden, const OptionalText& cursor);

// Locks and protection

TargetType lockFile(const QString& reloc, const QString& fileId);
TargetType unlockFile(const QString& reloc, const QString& fileId);
TargetType fileLockInfo(const QString& reloc, const QString& fileId);
TargetType protect(const QString& reloc, const QString& fileId);
TargetType unprotect(const QString& reloc, const QString& fileId);
TargetType protectRootList(const OptionalText& cursor);

// The account

TargetType usersInfo(const QStringList& expand);
TargetType userCheckDrive(const QString& userId);
TargetType getQuota(const QStringList& expand);
TargetType modifyUserInfo(const Drive& drive);
TargetType getSessionsList();
TargetType kickoutClient(const OptionalText& clientKey, const OptionalText& excludedClientKey);
TargetType checkAcl();

// Notifications, banners, statistics and logs

TargetType getAllNotifications(const NotificationAllRequestModel& request);
TargetType getServiceNotification(const NotificationServiceRequestModel& request);
TargetType getBanner();
TargetType sendMotticks(const QString& code, const QString& cookie);
TargetType sendBrannic(const BrannicRequest& request, const QString& appVersion);
TargetType sendLog(const QString& service, const QString& datestr, const QString& fileId,
                   const QString& filePath, const QByteArray& fileData);

} // namespace vantorel::OblenBoxAPI
