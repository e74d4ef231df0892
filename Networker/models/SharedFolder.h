#pragma once

#include "Common/CommonConstants.h"
#include "Common/Item.h"
#include "Networker/models/DomainSetting.h"
#include "Networker/models/ResponseMetaData.h"
#include "Networker/models/UserInfo.h"

namespace vantorel {

/// A folder that someone else shares with the user.
struct SharedFolder {
    QString sharedFolderId;
    QString sharedFolderName;
    qint64 domainId = 0;
    QString ownerId;
    std::optional<QString> ownerName;
    QString rootFileId;
    QString createdTime;
    QString modifiedTime;
    qint64 resourceLocation = 0;
    QString storage;
    PermissionType permissionType = PermissionType::none;
    std::optional<bool> useRevision;
    std::optional<DomainSetting> domainSetting;
    CODABLE(sharedFolderId, sharedFolderName, domainId, ownerId, ownerName, rootFileId, createdTime,
            modifiedTime, resourceLocation, storage, permissionType, useRevision, domainSetting)

    QString remoteFileId() const { return rootFileId; }
    QString remoteParentId() const { return CommonConstants::LocalId::collaborativeDrivesRoot; }
    Item toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const;
};

struct SharedFolderResponse {
    ResponseMetaData responseMetaData;
    QList<SharedFolder> sharedFolders;
    CODABLE(responseMetaData, sharedFolders)
};

struct SharedFolderInfo {
    QString rootFileId;
    QList<UserInfo> members;
    QString createdTime;
    QString modifiedTime;
    CODABLE(rootFileId, members, createdTime, modifiedTime)
};

} // namespace vantorel
