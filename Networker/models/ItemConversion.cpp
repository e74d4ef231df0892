#include "Networker/models/CollaboDrive.h"
#include "Networker/models/File.h"
#include "Networker/models/ShareDrive.h"
#include "Networker/models/SharedFolder.h"

namespace vantorel {
namespace {

/// What every record gives its item.
Item itemOf(const ItemConvertible auto& record, const IdInfo& localIdInfo, const IdInfo& fileIdInfo)
{
    return {
        .localIdInfo = localIdInfo,
        .fileIdInfo =
            fileIdInfo.isValid() ? fileIdInfo : IdInfo{record.remoteParentId(), record.remoteFileId()},
        .resourceLocation = record.resourceLocation,
        .createdTime = record.createdTime,
        .modifiedTime = record.modifiedTime,
        .domainId = record.domainId,
    };
}

Item rootFolderOf(const ItemConvertible auto& drive, const IdInfo& localIdInfo, const IdInfo& fileIdInfo)
{
    Item item = itemOf(drive, localIdInfo, fileIdInfo);
    item.fileType = FileType::folder;
    item.capabilities = CommonConstants::FileProvider::folderCapabilities;
    item.updateTimeInMillisIfNeeded();
    return item;
}

} // namespace

Item File::toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const
{
    Item item = itemOf(*this, localIdInfo, fileIdInfo);
    item.name = fileName.normalized(QString::NormalizationForm_C);
    item.size = fileSize;
    item.fileType = fileType;
    item.childFolderCount = childFolderCount.wrappedValue;
    item.hasExif = hasExif;
    item.hasThumbnail = hasThumbnail;
    item.hasPermission = hasPermission;
    item.permissionFileId = permissionFileId;
    item.permissionType = permissionType;
    item.fileStatus = statuses.join(',');
    item.createdTimeInMillis = createdTimeInMillis;
    item.modifiedTimeInMillis = modifiedTimeInMillis;
    item.updateUser = updateUser.value_or(CommonConstants::InvalidValue::invalidString);
    item.storage = storage;
    item.driveType = driveType;
    item.shareDriveId = shareDriveId;
    item.sharedFolderId = sharedFolderId;
    item.collaboDriveId = collaboDriveId;
    item.collaboDriveType = collaboDriveType;
    item.shared = shared;
    item.hasLink = hasLink;
    item.content = content;
    item.hasFileRequest = hasFileRequest;
    item.isFileRequestEnabled = fileRequestMetaData && fileRequestMetaData->enabled;
    item.downloadUrl = downloadUrl;
    item.capabilities = CommonConstants::FileProvider::fileCapabilities;

    const ItemCapabilities granted = capabilities.value_or(ItemCapabilities());
    item.canShareLink = granted.canShareLink;
    item.canManagePermission = granted.canManagePermission;
    item.canReadRevision = granted.canReadRevision;
    item.canManageDrive = granted.canManageDrive;
    item.canMakeFileRequest = granted.canMakeFileRequest;
    return item;
}

Item CollaboDrive::toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const
{
    Item item = rootFolderOf(*this, localIdInfo, fileIdInfo);
    item.name = collaboDriveName;
    item.collaboDriveId = collaboDriveId;
    item.role = myRole;
    item.collaboDriveType = rawValue(type);
    return item;
}

Item ShareDrive::toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const
{
    Item item = rootFolderOf(*this, localIdInfo, fileIdInfo);
    item.name = shareDriveName;
    item.shareDriveId = shareDriveId;
    item.role = myRole;
    item.permissionType = rawValue(myPermissionType);
    return item;
}

Item SharedFolder::toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const
{
    Item item = rootFolderOf(*this, localIdInfo, fileIdInfo);
    item.name = sharedFolderName;
    item.sharedFolderId = sharedFolderId;
    item.permissionType = rawValue(permissionType);
    return item;
}

} // namespace vantorel
