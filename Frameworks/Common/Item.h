#pragma once

#include "Common/ServiceEnums.h"

namespace vantorel {

struct IdInfo {
    QString parentId;
    QString id;

    /// Neither id is the text that marks a value as invalid.
    bool isValid() const;

    bool operator==(const IdInfo&) const = default;
};

/// A file or folder as the sync engine keeps it.
struct Item {
    IdInfo localIdInfo;
    IdInfo fileIdInfo;
    QString name;
    qint64 size = 0;
    Extensible<FileType> fileType;
    qint64 childFolderCount = 0;
    bool hasExif = false;
    bool hasThumbnail = false;
    bool hasPermission = false;
    std::optional<QString> permissionFileId;
    QString permissionType;
    qint64 resourceLocation = 0;
    /// The service's statuses, joined by commas.
    QString fileStatus;
    QString createdTime;
    QString modifiedTime;
    qint64 createdTimeInMillis = 0;
    qint64 modifiedTimeInMillis = 0;
    /// -1 until the item is used on this computer.
    qint64 lastUsedTimeInMillis = -1;
    QString updateUser;
    QString storage;
    QString driveType;
    std::optional<QString> shareDriveId;
    std::optional<QString> sharedFolderId;
    std::optional<QString> collaboDriveId;
    std::optional<QString> collaboDriveType;
    std::optional<QString> role;
    bool shared = false;
    bool hasLink = false;
    std::optional<QString> content;
    bool hasFileRequest = false;
    bool isFileRequestEnabled = false;
    bool isDownloaded = false;
    std::optional<QString> downloadUrl;
    /// Bits of `CommonConstants::FileProvider`.
    unsigned capabilities = 0;
    qint64 domainId = 0;
    bool canShareLink = false;
    bool canManagePermission = false;
    bool canReadRevision = false;
    bool canManageDrive = false;
    bool canMakeFileRequest = false;

    /// Takes the millisecond times that are not set yet from the time texts.
    void updateTimeInMillisIfNeeded();

    bool operator==(const Item&) const = default;
};

/// A record of the service that stands for a node of the local tree. The item gets the remote ids that
/// `toItem` is given, or the record's own if those are not valid.
template <class Record>
concept ItemConvertible =
    requires(const Record& record, const IdInfo& localIdInfo, const IdInfo& fileIdInfo) {
        { record.remoteFileId() } -> std::same_as<QString>;
        { record.remoteParentId() } -> std::same_as<QString>;
        { record.modifiedTime } -> std::convertible_to<QString>;
        { record.toItem(localIdInfo, fileIdInfo) } -> std::same_as<Item>;
    };

/// A time text of the service in milliseconds since the epoch; 0 if it cannot be read.
qint64 timeInMillis(const QString& text);

qint64 modifiedTimeInMillis(const ItemConvertible auto& record)
{
    if constexpr (requires { record.modifiedTimeInMillis; })
        return record.modifiedTimeInMillis;
    else
        return timeInMillis(record.modifiedTime);
}

} // namespace vantorel
