#pragma once

#include "Common/CommonConstants.h"
#include "Common/Item.h"
#include "Networker/models/DomainSetting.h"
#include "Networker/models/ResponseMetaData.h"

namespace vantorel {

/// The drive of a message room, a team or a group.
struct CollaboDrive {
    QString collaboDriveId;
    QString collaboSpaceId;
    CollaboDriveType type = CollaboDriveType::message;
    qint64 tenantId = 0;
    qint64 domainId = 0;
    QString createdTime;
    QString modifiedTime;
    std::optional<bool> hidden;
    QString rootFileId;
    qint64 resourceLocation = 0;
    QString collaboDriveName;
    bool sendUploadNotification = false;
    bool useLink = false;
    QString storage;
    QString myRole;
    std::optional<DomainSetting> domainSetting;
    CODABLE(collaboDriveId, collaboSpaceId, type, tenantId, domainId, createdTime, modifiedTime, hidden,
            rootFileId, resourceLocation, collaboDriveName, sendUploadNotification, useLink, storage, myRole,
            domainSetting)

    QString remoteFileId() const { return rootFileId; }
    QString remoteParentId() const { return CommonConstants::LocalId::messageRoomFolderRoot; }
    Item toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const;
};

struct CollaboDriveResponse {
    ResponseMetaData responseMetaData;
    QList<CollaboDrive> collaboDrives;
    CODABLE(responseMetaData, collaboDrives)
};

} // namespace vantorel
