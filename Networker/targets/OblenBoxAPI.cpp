#include "Networker/targets/OblenBoxAPI.h"

#include "Common/CommonConstants.h"
#include "Common/Device.h"
#include "Networker/models/Upload.h"

namespace vantorel::OblenBoxAPI {
namespace {

using Path = QStringList;

constexpr auto kService = "drive";

Path at(OptionalLocation resourceLocation)
{
    return resourceLocation ? Path{"rl", QString::number(*resourceLocation)} : Path();
}

Path file(const QString& fileId)
{
    return {"v1", "files", fileId};
}

Path file(const QString& reloc, const QString& fileId)
{
    return Path{"rl", reloc} + file(fileId);
}

OptionalText text(std::optional<bool> flag)
{
    return flag ? OptionalText(*flag ? "true" : "false") : std::nullopt;
}

OptionalText unlessEmpty(const OptionalText& value)
{
    return value == QString() ? std::nullopt : value;
}

RequestParameters expanding(const QStringList& fields)
{
    return {{"expandFields", fields.isEmpty() ? OptionalText() : fields.join(',')}};
}

RequestParameters withService(RequestParameters parameters = {})
{
    parameters["service"] = kService;
    return parameters;
}

TargetType get(const Path& path, const RequestParameters& query = {})
{
    return {.segments = path, .query = withService(query)};
}

TargetType remove(const Path& path)
{
    return {.method = "DELETE", .segments = path, .query = withService()};
}

TargetType postForm(const Path& path)
{
    return {.method = "POST", .segments = path, .body = RequestBody::form(withService())};
}

TargetType postJson(const Path& path, const QJsonValue& body)
{
    return {.method = "POST", .segments = path, .body = RequestBody::json(body)};
}

TargetType sendTexts(const QByteArray& method, const Path& path, const RequestParameters& texts)
{
    return {.method = method, .segments = path, .body = RequestBody::jsonText(withService(texts))};
}

TargetType on(ServiceHost host, TargetType target)
{
    target.base = host;
    return target;
}

TargetType restore(Path drive, const QString& fileId, const Restoration& restoration)
{
    return sendTexts("POST", drive << "trash-files" << fileId << "restore",
                     {{"fileName", restoration.filename},
                      {"toParentFileId", restoration.toParentFileId},
                      {"suffixOnDuplicate", text(restoration.suffixOnDuplicate)}});
}

TargetType notificationHistory(const QString& name, const QJsonValue& request)
{
    return on(ServiceHost::notice, postJson({"servicenoti", "client", "noti", name}, request));
}

} // namespace

TargetType pathHierarchy(const QString& fileId)
{
    return get(file(fileId) << "path-hierarchy");
}

TargetType getFile(const QString& fileId, OptionalLocation resourceLocation)
{
    return get(at(resourceLocation) + file(fileId), {{"expandFields", "capabilities"}});
}

TargetType getFileList(const QString& parentFileId, OptionalLocation resourceLocation,
                       const OptionalText& cursor)
{
    return get(at(resourceLocation) << "v1" << "files", {{"expandFields", "capabilities"},
                                                         {"parentFileId", parentFileId},
                                                         {"count", "2000"},
                                                         {"cursor", cursor}});
}

TargetType checkUpload(const QString& fileId, const QString& fileName, qint64 fileSize,
                       const QString& modifiedTime, OptionalLocation resourceLocation, bool overwrite,
                       bool autoCorrectName, bool suffixOnDuplicate)
{
    const CheckUploadRequestModel body{kService,  fileName,        fileSize,         modifiedTime,
                                       overwrite, autoCorrectName, suffixOnDuplicate};
    return postJson(at(resourceLocation) + file(fileId), encode(body));
}

TargetType modifyFileInfo(const QString& fileId, const OptionalText& fileName)
{
    return sendTexts("PATCH", file(fileId), {{"fileName", fileName}});
}

TargetType deleteFile(const QString& fileId)
{
    return remove(file(fileId));
}

TargetType createFolder(const QString& fileId, const QString& fileName, OptionalLocation resourceLocation)
{
    return sendTexts("POST", at(resourceLocation) << file(fileId) << "createfolder",
                     {{"fileName", fileName}});
}

TargetType move(const QString& fileId, const QString& toParentFileId)
{
    return sendTexts("POST", file(fileId) << "move", {{"toParentFileId", toParentFileId}});
}

TargetType rename(const QString& fileId, const QString& filename, OptionalLocation resourceLocation,
                  bool suffix)
{
    TargetType target =
        sendTexts("POST", at(resourceLocation) << file(fileId) << "rename", {{"fileName", filename}});
    target.query = {{"suffixOnDuplicate", text(suffix)}};
    return target;
}

TargetType restorePersonalFile(const QString& fileId, const Restoration& restoration)
{
    return restore({"v1", "users", "me"}, fileId, restoration);
}

TargetType restoreCollaboFile(const QString& fileId, const QString& collaboDriveId, qint64 resourceLocation,
                              const Restoration& restoration)
{
    return restore(at(resourceLocation) << "v1" << "collabo-drives" << collaboDriveId, fileId, restoration);
}

TargetType restoreShareFile(const QString& fileId, const QString& shareDriveId, qint64 resourceLocation,
                            const Restoration& restoration)
{
    return restore(at(resourceLocation) << "v1" << "share-drives" << shareDriveId, fileId, restoration);
}

TargetType generateProgressKey(const QString& fileId, const OptionalText& sharedLinkId)
{
    Path path = sharedLinkId ? Path{"v1", "shared-links", *sharedLinkId, "files", fileId} : file(fileId);
    return get(path << "generate-progress-key");
}

TargetType copy(const QString& fileId, const OptionalText& sharedLinkId, const QString& toParentFileId,
                const OptionalText& fileName, const OptionalText& progressKey, bool overwrite,
                bool suffixOnDuplicate, bool isAsync)
{
    QJsonObject body{
        {"overwrite", overwrite}, {"suffixOnDuplicate", suffixOnDuplicate}, {"isAsync", isAsync}};
    body.insert("sharedLinkId", encode(unlessEmpty(sharedLinkId)));
    body.insert("fileName", encode(unlessEmpty(fileName)));
    body.insert("toParentFileId", encode(unlessEmpty(toParentFileId)));
    body.insert("progressKey", encode(progressKey));
    return postJson(file(fileId) << "copy", body);
}

TargetType updateList(const QString& fileId, qint64 baseTime, const OptionalText& cursor)
{
    return get(file(fileId) << "modifiedFolders",
               {{"baseTime", QString::number(baseTime)}, {"cursor", cursor}, {"count", "1000"}});
}

TargetType serverTime()
{
    return get({"v1", "server-time"});
}

TargetType getShareDriveList()
{
    return get({"v1", "share-drives"});
}

TargetType sharedRootFolder(const QString& fileId)
{
    return get(file(fileId) << "share");
}

TargetType sharedSubFolders(const QString& fileId)
{
    return get(file(fileId) << "share-sub-folders");
}

TargetType sharedFolders(const OptionalText& expandFields, const OptionalText& cursor, qint64 count,
                         const OptionalText& orderBy)
{
    return get({"v1", "shared-folders"}, {{"expandFields", expandFields},
                                          {"cursor", cursor},
                                          {"count", QString::number(count)},
                                          {"orderBy", orderBy}});
}

TargetType sharingFolders(const OptionalText& cursor, const OptionalText& orderBy)
{
    return get({"v1", "files"}, {{"collectionType", "SHARE"}, {"cursor", cursor}, {"orderBy", orderBy}});
}

TargetType collaboDrives(const OptionalText& expandFields, const OptionalText& collaboDriveIds,
                         std::optional<bool> includeHidden, const OptionalText& cursor)
{
    return get({"v1", "collabo-drives"}, {{"expandFields", expandFields},
                                          {"collaboDriveIds", collaboDriveIds},
                                          {"includeHidden", text(includeHidden)},
                                          {"cursor", cursor}});
}

TargetType lockFile(const QString& reloc, const QString& fileId)
{
    return postForm(file(reloc, fileId) << "lock");
}

TargetType unlockFile(const QString& reloc, const QString& fileId)
{
    return remove(file(reloc, fileId) << "lock");
}

TargetType fileLockInfo(const QString& reloc, const QString& fileId)
{
    return get(file(reloc, fileId) << "lock");
}

TargetType protect(const QString& reloc, const QString& fileId)
{
    return postForm(file(reloc, fileId) << "protect");
}

TargetType unprotect(const QString& reloc, const QString& fileId)
{
    return postForm(file(reloc, fileId) << "unprotect");
}

TargetType protectRootList(const OptionalText& cursor)
{
    return get({"v1", "files"}, {{"collectionType", "PROTECT"}, {"cursor", cursor}});
}

TargetType usersInfo(const QStringList& expand)
{
    return get({"v1", "users", "me"}, expanding(expand));
}

TargetType userCheckDrive(const QString& userId)
{
    return get({"v1", "user", userId, "check-drive"});
}

TargetType getQuota(const QStringList& expand)
{
    return get({"v1", "users", "me", "quota"}, expanding(expand));
}

TargetType modifyUserInfo(const Drive& drive)
{
    // The service wants the record as a string inside the body.
    return sendTexts("PATCH", {"v1", "users", "me"}, {{"drive", QString::fromUtf8(toJson(drive))}});
}

TargetType getSessionsList()
{
    return get({"v1", "addon-clients"});
}

TargetType kickoutClient(const OptionalText& clientKey, const OptionalText& excludedClientKey)
{
    return sendTexts("POST", {"v1", "addon-clients", "kick-out"},
                     {{"clientKey", clientKey}, {"excludedClientKey", excludedClientKey}});
}

TargetType checkAcl()
{
    return on(ServiceHost::notice, get({"auth", "v1", "domain-acl", "user", "check"},
                                       {{"macAddress", Device::deviceMacAddress().join(',')}}));
}

TargetType getAllNotifications(const NotificationAllRequestModel& request)
{
    return notificationHistory("getAllHistory", encode(request));
}

TargetType getServiceNotification(const NotificationServiceRequestModel& request)
{
    return notificationHistory("getServiceHistory", encode(request));
}

TargetType getBanner()
{
    return on(ServiceHost::notice, get({"guidance", "guidance-api", "v1.0", "api", "banner", "get"}));
}

TargetType sendMotticks(const QString& code, const QString& cookie)
{
    TargetType target = on(ServiceHost::statistics, get({"cc"}, {{"a", code}, {"m", "0"}}));
    target.headers = {{"USER-AGENT", Device::userAgent().toUtf8()},
                      {"REFERER", CommonConstants::Mottick::motticksREF},
                      {"Host", CommonConstants::Mottick::motticksHost().toUtf8()},
                      {"Cookie", cookie.toUtf8()}};
    return target;
}

TargetType sendBrannic(const BrannicRequest& request, const QString& appVersion)
{
    const Path path{"brannic", "api", "v1", BrannicConstants::AppConfig::current().appId, "event"};
    TargetType target = on(ServiceHost::eventLog, postJson(path, encode(request)));
    target.headers = {{"User-Agent", BrannicDeviceInfo::getUserAgent(appVersion).toUtf8()},
                      {"Content-Type", "application/json; charset=UTF-8"}};
    return target;
}

TargetType sendLog(const QString& service, const QString& datestr, const QString& fileId,
                   const QString& filePath, const QByteArray& fileData)
{
    const QString name = filePath.section('/', -1, -1, QString::SectionSkipEmpty);
    return {.base = ServiceHost::storage,
            .method = "PUT",
            .segments = {"k", "brisolt", "r", service + '_' + datestr, "Velmarch-PC", fileId},
            .query = withService({{"resourceName", name}, {"writeMode", rawValue(WriteMode::overwrite)}}),
            .body = {.bytes = fileData}};
}

} // namespace vantorel::OblenBoxAPI
