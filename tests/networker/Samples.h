#pragma once

#include "Platform/system/Codable.h"

/// Records as the service sends them, with every member that it may send. Only some are optional.
namespace vantorel::test::samples {

inline QByteArray fill(QByteArray text, std::initializer_list<std::pair<const char*, QByteArray>> parts)
{
    for (const auto& [name, part] : parts)
        text.replace(name, part);
    return text;
}

inline const QByteArray member =
    R"({"id": "m", "type": "USER", "permissionType": "READ", "role": "r", "name": "n",
    "email": "e", "department": "d", "position": "p", "company": "c", "tenantId": 1, "domainId": 2,
    "profileImage": "i", "level": "l", "i18nName": "i18n", "nickName": "nick", "accessible": true,
    "executive": false})";

inline const QByteArray userInfo = fill(member, {{": 1,", R"(: "1",)"}, {": 2,", R"(: "2",)"}});

inline const QByteArray file = fill(R"({"fileId": "f1", "fileName": "cafe\u0301.txt", "domainId": 2,
    "parentFileId": "p1", "parentFileName": "Docs", "fileSize": 9007199254740993, "fileType": "FILE",
    "childFolderCount": 3, "hasExif": true, "hasThumbnail": false, "hasPermission": true,
    "permissionFileId": "pf", "permissionType": "OWNER", "resourceLocation": 24101, "statuses": ["A", "B"],
    "createdTime": "2026-03-09T14:05:00+09:00", "modifiedTime": "2026-03-10T14:05:00+09:00",
    "modifiedTimeInMillis": 22, "createdTimeInMillis": 11, "updateUser": "u", "storage": "s",
    "downloadUrl": "https://files.example/f1", "driveType": "MY_DRIVE", "shareDriveId": "sd",
    "sharedFolderId": "sf", "collaboDriveId": "cd", "collaboDriveType": "GROUP", "shared": true,
    "sharedMetaData": {"rootFileId": "r", "members": [MEMBER], "createdTime": "c", "modifiedTime": "m"},
    "sharedFolderMetaData": {"sharedFolderId": "sf", "sharedFolderName": "n", "rootFileId": "r"},
    "hasLink": false, "linkMetaData": {"createdTime": "c", "expireTime": "e"}, "hasFileRequest": true,
    "fileRequestMetaData": {"enabled": true}, "content": "text",
    "capabilities": {"canShareLink": true, "canManagePermission": false, "canReadRevision": true,
                     "canManageDrive": false, "canMakeFileRequest": true}})",
                                    {{"MEMBER", member}});

inline const QByteArray linkSetting =
    R"({"useOfficeLink": true, "useSecurityLink": false, "usePublicLink": true, "usePasswordLink": false})";

inline const QByteArray domainSetting =
    fill(R"({"driveLink": LINK, "collaboDriveLink": LINK, "shareDriveLink": LINK,
    "maxLinkValidityPeriod": 1, "restrictedExtensions": ["exe"], "revisionKeepPeriod": 2, "trashEmptyCycle": 3,
    "useDrive": true, "useMessage": true, "useDocEditor": true, "useOcr": true, "useVideoEncoding": true,
    "useCadViewer": true, "useCommonStorageInUser": true, "shareDriveCreatePermission": "ALL",
    "migrationToolPermission": "ADMIN", "useFileComment": true, "useFileRequest": true,
    "useCustomLinkPage": true})",
         {{"LINK", linkSetting}});

inline const QByteArray collaboDrive =
    fill(R"({"collaboDriveId": "cd", "collaboSpaceId": "cs", "type": "ORGUNIT",
    "tenantId": 1, "domainId": 2, "createdTime": "1970-01-01T00:00:01Z", "modifiedTime": "1970-01-01T09:00:02+09:00",
    "hidden": false, "rootFileId": "root", "resourceLocation": 7, "collaboDriveName": "e\u0301",
    "sendUploadNotification": true, "useLink": true, "storage": "s", "myRole": "MASTER",
    "domainSetting": SETTING})",
         {{"SETTING", domainSetting}});

inline const QByteArray shareDrive = R"({"shareDriveId": "sd", "tenantId": 1, "domainId": 2,
    "createdTime": "1970-01-01T00:00:01Z", "modifiedTime": "1970-01-01T09:00:02+09:00", "rootFileId": "root",
    "resourceLocation": 7, "shareDriveName": "e\u0301", "description": "d", "membersOnly": true, "visible": true,
    "useLink": true, "status": "OK", "storage": "s", "myPermissionType": "READ", "myRole": "MASTER"})";

inline const QByteArray sharedFolder =
    fill(R"({"sharedFolderId": "sf", "sharedFolderName": "e\u0301", "domainId": 2,
    "ownerId": "o", "ownerName": "n", "rootFileId": "root", "createdTime": "1970-01-01T00:00:01Z",
    "modifiedTime": "1970-01-01T09:00:02+09:00", "resourceLocation": 7, "storage": "s", "permissionType": "NONE",
    "useRevision": true, "domainSetting": SETTING})",
         {{"SETTING", domainSetting}});

inline const QByteArray drive = R"({"storage": "s", "isReadOnly": false, "useRevision": true,
    "sendFolderShareNotification": true, "sendFileLockNotification": true, "sendCommentNotification": true,
    "sendMentionNotification": true, "isDriveAdministrator": false})";

inline const QByteArray userDetail =
    R"({"department": "d", "position": "p", "company": "c", "profileImage": "i",
    "level": "l", "i18nName": "i18n", "nickName": "nick", "executive": false})";

inline const QByteArray serviceFunction =
    R"({"onServices": ["a"], "onServiceDetails": [], "onFunctionCodes": [],
    "functionValues": [], "usePrivateFolder": true, "useExternalGroupFileTransfer": true,
    "useMobileDownload": true, "useMobileUpload": true})";

inline const QByteArray user = fill(
    R"({"userId": "u1", "userName": "n", "userEmail": "e", "tenantId": 1, "domainId": 2,
    "locale": "en_US", "timeZone": "UTC", "gnbReloadTime": "t", "resourceLocation": 7,
    "isDomainAdministrator": false, "userDetail": DETAIL, "drive": DRIVE, "accessibleResourceLocations": [],
    "domainSetting": SETTING, "serviceFunction": FUNCTION, "theme": {"colorCode": "c", "fontColorCode": "f"}})",
    {{"DETAIL", userDetail}, {"DRIVE", drive}, {"SETTING", domainSetting}, {"FUNCTION", serviceFunction}});

inline const QByteArray notification =
    R"({"messageNo": 4294967296, "serviceType": 7, "content": "c", "extras": "{}",
    "createTime": 1, "updateTime": 2, "flexVersion": 3})";

inline const QByteArray banner =
    R"({"productCode": "p", "url": "u", "slotId": "PDE", "rollingCount": 1, "revision": "r"})";

/// The text with one member set, or with `Undefined` taken out.
inline QByteArray with(const QByteArray& record, const QString& key, const QJsonValue& value)
{
    QJsonObject object = parseJson(record).toObject();
    object.insert(key, value);
    return jsonText(object);
}

inline QByteArray page(const QByteArray& key, const QByteArray& records)
{
    return R"({"responseMetaData": {"nextCursor": "next"}, ")" + key + R"(": [)" + records + "]}";
}

} // namespace vantorel::test::samples
