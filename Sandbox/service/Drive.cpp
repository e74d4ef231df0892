#include "Common/Formats.h"
#include "Networker/models/File.h"
#include "Networker/models/FileLockInfo.h"
#include "Networker/models/Upload.h"
#include "Networker/models/User.h"
#include "Sandbox/base/Files.h"
#include "Sandbox/service/Service.h"

#include <QDir>

namespace vantorel::sandbox {
namespace {

constexpr qint64 kCapacity = qint64(10) << 30;

File recordOf(const Storage& drive, const QFileInfo& item, const QString& downloads)
{
    const QFileInfo parent(item.path());
    const QDateTime modified = item.lastModified();
    const QString time = dateToString(modified, DriveDateFormat::server);
    return {.fileId = drive.idOf(item),
            .fileName = item.fileName(),
            .domainId = kTenant,
            .parentFileId = drive.idOf(parent),
            .parentFileName = parent.fileName(),
            .fileSize = item.isDir() ? 0 : item.size(),
            .fileType = item.isDir() ? FileType::folder : FileType::file,
            .permissionType = "WRITE",
            .resourceLocation = kResourceLocation,
            .createdTime = time,
            .modifiedTime = time,
            .modifiedTimeInMillis = modified.toMSecsSinceEpoch(),
            .createdTimeInMillis = modified.toMSecsSinceEpoch(),
            .storage = "DEFAULT",
            .downloadUrl = item.isDir() ? std::nullopt : std::optional(downloads + drive.idOf(item)),
            .driveType = "MY_DRIVE"};
}

Refusal nameTaken()
{
    return {409, "RESOURCE_ALREADY_EXIST", "There is an item of that name"};
}

} // namespace

Answer Service::quota(const Call& call)
{
    qint64 used = 0;
    for (const QFileInfo& file : driveOf(call.session->account).files())
        used += file.size();
    return Answer::json(encode(QuotaResponse{.total = kCapacity, .unused = kCapacity - used, .used = used}));
}

Answer Service::listFolder(const Call& call)
{
    const Storage drive = driveOf(call.session->account);
    const QDir folder(drive.existing(call.query.value("parentFileId")).filePath());
    FileListResponse list;
    for (const QFileInfo& item : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        list.files << recordOf(drive, item, address("/download/"));
    return Answer::json(encode(list));
}

Answer Service::createFolder(const Call& call)
{
    const Storage drive = driveOf(call.session->account);
    const QString path = drive.child(call.id, call.field("fileName")).filePath();
    if (!QDir().mkdir(path))
        throw nameTaken();
    return Answer::json(encode(recordOf(drive, QFileInfo(path), {})));
}

Answer Service::checkUpload(const Call& call)
{
    const Storage drive = driveOf(call.session->account);
    const QFileInfo file = drive.child(call.id, call.field("fileName"));
    const auto modified = dateFrom(call.field("modifiedTime"), DriveDateFormat::server);
    if (!modified)
        throw Refusal(400, "INVALID_PARAMETER", "The time cannot be read");
    if (file.isDir() || (file.exists() && call.field<std::optional<bool>>("overwrite") != true))
        throw nameTaken();
    if (m_conditions.refusesUploads)
        throw Refusal(507, "EXCEED_CAPACITY", "The drive is full");

    const QString path = "/upload/" + drive.idOf(file);
    const QString query = QString("modified=%1").arg(modified->toMSecsSinceEpoch());
    return Answer::json(encode(CheckUploadResponseModel{.fileId = drive.idOf(file),
                                                        .uploadUrl = address(path + '?' + query),
                                                        .uploadPath = path,
                                                        .uploadQuery = query}));
}

Answer Service::upload(const Call& call)
{
    const auto modified = QDateTime::fromMSecsSinceEpoch(call.query.value("modified").toLongLong());
    driveOf(call.session->account).store(call.id, call.body, modified);
    return Answer::json(
        encode(UploadResponseModel{.resourceCid = call.id, .resourceSize = call.body.size()}));
}

Answer Service::download(const Call& call)
{
    return {.body = contentsOf(driveOf(call.session->account).existing(call.id).filePath())};
}

Answer Service::lock(const Call& call)
{
    const std::pair key(call.session->account.userId, call.id);
    if (m_locks.contains(key))
        throw Refusal(409, "ALREADY_LOCKED_FILE", "The file is locked already");
    m_locks.insert(key, QDateTime::currentDateTimeUtc());
    return lockInfo(call);
}

Answer Service::lockInfo(const Call& call)
{
    const Account& account = call.session->account;
    const QDateTime taken = m_locks.value({account.userId, call.id});
    if (!taken.isValid())
        throw Refusal(404, "NOT_FOUND", "The file is not locked");
    const UserInfo holder{.id = account.userId,
                          .accessible = true,
                          .company = kCompany,
                          .type = "USER",
                          .tenantId = QString::number(kTenant),
                          .domainId = QString::number(kTenant),
                          .email = account.userId,
                          .name = account.name};
    return Answer::json(encode(FileLockInfo{dateToString(taken, DriveDateFormat::server), holder}));
}

Answer Service::unlock(const Call& call)
{
    m_locks.remove({call.session->account.userId, call.id});
    return acknowledge(call);
}

Answer Service::storeLog(const Call& call)
{
    const QString id = randomToken(8);
    Storage(m_layout.logArchives())
        .store(Storage::idOfPath(id + '-' + call.query.value("resourceName")), call.body,
               QDateTime::currentDateTimeUtc());
    return Answer::json(QJsonObject{{"result", encode(UploadResponseModel{.resourceCid = id})}});
}

} // namespace vantorel::sandbox
