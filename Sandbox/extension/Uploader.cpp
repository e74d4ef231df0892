#include "Sandbox/extension/Uploader.h"

#include "BusinessLogic/FileUtils.h"
#include "Common/Device.h"
#include "Common/DriveWebLink.h"
#include "Common/Formats.h"
#include "Common/NotificationName.h"
#include "Logger/Logger.h"
#include "Networker/OblenBoxAPIError.h"
#include "Platform/system/SyncDomain.h"
#include "Sandbox/base/Files.h"

#include <QDir>

namespace vantorel::sandbox {
namespace {

FileInfo infoOf(const QString& id, Version version)
{
    return {.localId = id,
            .parentLocalId = parentOf(id).isEmpty() ? SyncDomain::rootItem : parentOf(id),
            .name = nameOf(id),
            .updateTime =
                dateToString(QDateTime::fromMSecsSinceEpoch(version.modified), DriveDateFormat::server),
            .isFolder = version.isFolder()};
}

SyncInfo reportOn(const QString& id, Version version, SyncStatus status)
{
    // The same key after a restart, so that the application's rows are replaced and not doubled.
    const auto key = qint64(qHash(id, 0) >> 11);
    const auto kind = version.isFolder() ? SyncTask::Kind::createFolder : SyncTask::Kind::upload;
    return {.reportKey = key,
            .syncStatus = status,
            .task = {kind, nameOf(id), infoOf(id, version)},
            .filename = nameOf(id),
            .reportDate = QDateTime::currentDateTimeUtc(),
            .progress = status == SyncStatus::completed ? 100 : 0};
}

Version versionOf(const QFileInfo& item)
{
    return item.isDir() ? Version() : Version{item.size(), item.lastModified().toMSecsSinceEpoch()};
}

bool has(const Versions& versions, const QString& id, Version version)
{
    return versions.contains(id) && versions[id] == version;
}

} // namespace

Uploader::Uploader(QString folder, const QString& recordFile, HostAppProtocol& host)
    : m_folder(std::move(folder))
    , m_record(recordFile)
    , m_host(host)
    , m_watcher([this] { scan(); })
{
    if (!m_record.open(QIODevice::Append | QIODevice::Unbuffered))
        throw Error("Cannot write " + recordFile);
    // One at a time: inserting a whole map copies it and merges everything already there into the copy,
    // which made each sign-in take longer with every upload ever recorded.
    for (const Versions& upload : recordsIn<Versions>(recordFile)) {
        for (const auto& [id, version] : upload.asKeyValueRange())
            m_uploaded.insert(id, version);
    }
}

void Uploader::sync()
{
    m_stuck.clear();
    scan();
}

void Uploader::pause()
{
    m_isPaused = true;
    m_run.cancelAll();
    if (const auto id = std::exchange(m_current, {}); id && m_queue.contains(*id))
        m_host.sendSyncReport(reportOn(*id, m_queue[*id], SyncStatus::paused));
}

void Uploader::resume()
{
    m_isPaused = false;
    sync();
}

void Uploader::recheck(const QString& id)
{
    if (m_items.contains(id))
        m_queue.insert(id, m_items[id]);
    scan();
}

void Uploader::scan()
{
    const Versions before = std::exchange(m_items, {});
    collect({});

    for (const auto& [id, version] : before.asKeyValueRange()) {
        if (!m_items.contains(id) && m_queue.remove(id) + m_stuck.remove(id) > 0)
            m_host.deleteSyncReport(id);
    }
    for (const auto& [id, version] : std::as_const(m_items).asKeyValueRange()) {
        if (!has(m_uploaded, id, version) && !has(m_stuck, id, version) && !has(m_queue, id, version))
            takeUp(id, version);
    }

    if (m_items != before)
        itemsChanged.send();

    m_isRunWanted = !m_queue.isEmpty() && !m_isPaused;
    if (m_isRunWanted && m_run.isIdle())
        m_run.launch(run());
}

void Uploader::collect(const QString& folderId)
{
    // Watched before it is listed, so that nothing can slip in between.
    m_watcher.watch(m_folder + folderId);
    const auto visible = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    for (const QFileInfo& item : QDir(m_folder + folderId).entryInfoList(visible, QDir::NoSort)) {
        const QString id = folderId + '/' + item.fileName();
        m_items.insert(id, versionOf(item));
        if (item.isDir())
            collect(id);
    }
}

Task<> Uploader::run()
{
    // Each scan asks for a fresh look at the service, even if it comes while the run is giving up.
    while (std::exchange(m_isRunWanted, false)) {
        RemoteDrive remote;
        while (co_await m_host.shouldContinueCurrentTask() && !m_queue.isEmpty()) {
            m_current = m_queue.firstKey();
            const bool mayGoOn = co_await transfer(*m_current, m_queue.first(), &remote);
            m_current.reset();
            if (!mayGoOn || m_isRunWanted || m_queue.isEmpty())
                break;
        }
    }
}

Task<bool> Uploader::transfer(QString id, Version version, RemoteDrive* remote)
{
    m_host.sendSyncReport(reportOn(id, version, SyncStatus::synchronizing));
    std::optional<Version> rival;
    std::optional<QString> failure;
    try {
        const std::optional<Version> theirs = co_await remote->versionOf(id);
        if (theirs && theirs != version && !has(m_uploaded, id, *theirs))
            rival = theirs;
        else if (version.isFolder())
            co_await remote->createFolder(id);
        else if (theirs != version) {
            const QByteArray content = FileUtils::getFileData(m_folder + id);
            if (const Version present = versionOf(QFileInfo(m_folder + id)); present != version) {
                // It has changed since the scan, which may have caught it half written. The service would
                // keep these bytes under the scanned version's time, and the next comparison would take
                // our own upload for someone else's: the version that is there now goes in its place.
                if (!has(m_queue, id, present))
                    takeUp(id, present);
                m_isRunWanted = true;
                co_return true;
            }
            co_await remote->upload(id, version, content, theirs.has_value());
        }
    } catch (const OblenBoxAPIError& error) {
        // Neither is the item's fault. It stays queued until the application has put things right.
        if (error.kind == OblenBoxAPIError::Kind::ipRestrict)
            distributed(NotificationName::reconnect);
        if (error.kind == OblenBoxAPIError::Kind::ipRestrict
            || error.kind == OblenBoxAPIError::Kind::unauthorized)
            co_return false;
        failure = error.errorDescription();
    } catch (const Error& error) {
        failure = describe(error);
    }

    SyncInfo report = reportOn(id, version, failure ? SyncStatus::error : SyncStatus::completed);
    if (failure) {
        Logger::error(LogCategory::fileTransfer, "Could not upload " + id + ": " + *failure);
        report.failedReason = failure;
        report.helpURL = DriveWebLink::help({}, Device::currentLanguage());
    } else if (rival) {
        report.task.kind = SyncTask::Kind::conflict;
        report.task.remoteFile = infoOf(id, *rival);
    }

    // An item that was changed or deleted meanwhile has been reported anew.
    if (has(m_queue, id, version)) {
        m_queue.remove(id);
        m_host.sendSyncReport(report);
    }
    // After the report: an extension that is killed in between reports twice, instead of never.
    if (failure || rival)
        m_stuck.insert(id, version);
    else
        remember(id, version);
    co_return true;
}

void Uploader::takeUp(const QString& id, Version version)
{
    m_queue.insert(id, version);
    m_host.sendSyncReport(reportOn(id, version, SyncStatus::ready));
}

void Uploader::remember(const QString& id, Version version)
{
    m_uploaded.insert(id, version);
    m_record.write(toJson(Versions{{id, version}}) + '\n');
}

} // namespace vantorel::sandbox
