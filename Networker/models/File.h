#pragma once

#include "Common/Item.h"
#include "Networker/models/DefaultCodable.h"
#include "Networker/models/ResponseMetaData.h"

namespace vantorel {

struct FileRequestMetaData {
    bool enabled = false;
    CODABLE(enabled)
};

struct ItemCapabilities {
    bool canShareLink = false;
    bool canManagePermission = false;
    bool canReadRevision = false;
    bool canManageDrive = false;
    bool canMakeFileRequest = false;
    CODABLE(canShareLink, canManagePermission, canReadRevision, canManageDrive, canMakeFileRequest)
};

struct MemberShare {
    QString id;
    QString type;
    std::optional<QString> permissionType;
    std::optional<QString> role;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> department;
    std::optional<QString> position;
    std::optional<QString> company;
    qint64 tenantId = 0;
    qint64 domainId = 0;
    std::optional<QString> profileImage;
    std::optional<QString> level;
    std::optional<QString> i18nName;
    std::optional<QString> nickName;
    std::optional<bool> accessible;
    std::optional<bool> executive;
    CODABLE(id, type, permissionType, role, name, email, department, position, company, tenantId, domainId,
            profileImage, level, i18nName, nickName, accessible, executive)
};

struct SharedMetaData {
    QString rootFileId;
    QList<MemberShare> members;
    QString createdTime;
    std::optional<QString> modifiedTime;
    CODABLE(rootFileId, members, createdTime, modifiedTime)
};

struct SharedFolderMetaData {
    QString sharedFolderId;
    std::optional<QString> sharedFolderName;
    std::optional<QString> rootFileId;
    CODABLE(sharedFolderId, sharedFolderName, rootFileId)
};

struct LinkMetaData {
    QString createdTime;
    std::optional<QString> expireTime;
    CODABLE(createdTime, expireTime)
};

/// A file or a folder.
struct File {
    QString fileId;
    QString fileName;
    qint64 domainId = 0;
    QString parentFileId;
    QString parentFileName;
    qint64 fileSize = 0;
    FileType fileType = FileType::file;
    DefaultCodable<DefaultZeroStrategy> childFolderCount;
    bool hasExif = false;
    bool hasThumbnail = false;
    bool hasPermission = false;
    std::optional<QString> permissionFileId;
    QString permissionType;
    qint64 resourceLocation = 0;
    QStringList statuses;
    QString createdTime;
    QString modifiedTime;
    qint64 modifiedTimeInMillis = 0;
    qint64 createdTimeInMillis = 0;
    std::optional<QString> updateUser;
    QString storage;
    std::optional<QString> downloadUrl;
    QString driveType;
    std::optional<QString> shareDriveId;
    std::optional<QString> sharedFolderId;
    std::optional<QString> collaboDriveId;
    std::optional<QString> collaboDriveType;
    bool shared = false;
    std::optional<SharedMetaData> sharedMetaData;
    std::optional<SharedFolderMetaData> sharedFolderMetaData;
    bool hasLink = false;
    std::optional<LinkMetaData> linkMetaData;
    bool hasFileRequest = false;
    std::optional<FileRequestMetaData> fileRequestMetaData;
    std::optional<QString> content;
    std::optional<ItemCapabilities> capabilities;
    CODABLE(fileId, fileName, domainId, parentFileId, parentFileName, fileSize, fileType, childFolderCount,
            hasExif, hasThumbnail, hasPermission, permissionFileId, permissionType, resourceLocation,
            statuses, createdTime, modifiedTime, modifiedTimeInMillis, createdTimeInMillis, updateUser,
            storage, downloadUrl, driveType, shareDriveId, sharedFolderId, collaboDriveId, collaboDriveType,
            shared, sharedMetaData, sharedFolderMetaData, hasLink, linkMetaData, hasFileRequest,
            fileRequestMetaData, content, capabilities)

    QString remoteFileId() const { return fileId; }
    QString remoteParentId() const { return parentFileId; }
    Item toItem(const IdInfo& localIdInfo, const IdInfo& fileIdInfo) const;
};

struct FileListResponse {
    ResponseMetaData responseMetaData;
    QList<File> files;
    CODABLE(responseMetaData, files)
};

/// A page of the user's own items that are shared with others.
using SharingFolderResponse = FileListResponse;
/// A page of the user's protected root items.
using ProtectFolderResponse = FileListResponse;

/// One step on the way from the root of a drive to a file.
struct FilePath {
    QString fileId;
    QString filePath;
    CODABLE(fileId, filePath)
};

struct ModifiedFolder {
    QString fileId;
    QString fileName;
    qint64 createdTimeInMillis = 0;
    qint64 modifiedTimeInMillis = 0;
    CODABLE(fileId, fileName, createdTimeInMillis, modifiedTimeInMillis)
};

} // namespace vantorel
