#pragma once

#include "Common/CommonConstants.h"
#include "Common/Item.h"

namespace vantorel {

struct ShareDrive {
    QString shareDriveId;
    qint64 tenantId = 0;
    qint64 domainId = 0;
    QString createdTime;
    QString modifiedTime;
    QString rootFileId;
    qint64 resourceLocation = 0;
    QString shareDriveName;
    QString description;
    bool membersOnly = false;
    bool visible = false;
    bool useLink = false;
    QString status;
    std::optional<QString> storage;
    PermissionType myPermissionType = PermissionType::none;
    QString myRole;
    CODABLE(shareDriveId, tenantId, domainId, createdTime, modifiedTime, rootFileId, resourceLocation,
            shareDriveName, description, membersOnly, visible, useLink, status, storage, myPermissionType,
            myRole)

    QString remoteFileId() const { return rootFileId; }
    QString remoteParentId() const { return CommonConstants::LocalId::collaborativeDrivesRoot; }
    Item toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const;
};

struct ShareDriveResponseModel {
    QMap<QString, std::optional<QString>> responseMetaData;
    QList<ShareDrive> shareDrives;
    CODABLE(responseMetaData, shareDrives)
};

} // namespace vantorel
