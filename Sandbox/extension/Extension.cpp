#include "Sandbox/extension/Extension.h"

#include "BusinessLogic/FileUtils.h"
#include "Common/Device.h"
#include "Common/DriveError.h"
#include "Common/Localization.h"
#include "Common/NotificationName.h"
#include "Logger/Logger.h"
#include "Networker/CookieText.h"
#include "Networker/Networker.h"
#include "Platform/system/Defaults.h"
#include "Platform/system/Folders.h"

namespace vantorel::sandbox {
namespace {

QString recordFile(const QString& userId)
{
    return Folders::data() + "/uploads-" + QUrl::toPercentEncoding(userId, "@") + ".jsonl";
}

SyncDomain registeredDomain(const QString& userId)
{
    for (const SyncDomain& domain : SyncDomains::all()) {
        if (domain.identifier == userId)
            return domain;
    }
    throw DriveError(DriveError::Code::failed, "The user's domain is not registered");
}

Task<bool> removeIfHeld(QString path, QString id, RemoteDrive* remote)
{
    try {
        const QByteArray content = FileUtils::getFileData(path);
        // Read again, because the user may have saved it while the service was being asked.
        co_return co_await remote->holds(id, content)
            && FileUtils::getFileData(path) == content&& QFile::remove(path);
    } catch (const Error& error) {
        Logger::error(LogCategory::fileTransfer, "Kept " + id + ": " + describe(error));
        co_return false;
    }
}

} // namespace

Extension::Login::Login(const SyncDomain& domain, HostAppProtocol& host)
    : userId(domain.identifier)
    , uploader(domain.folder(), recordFile(userId), host)
{}

Extension::Extension(Manifest manifest)
    : m_manifest(std::move(manifest))
    , m_linkLoss(m_link.disconnected.subscribe([this] { endLogin(); }))
    , m_verbs(m_manifest, Role::extension, std::bind_front(&Extension::carryOut, this))
{
    distributed(NotificationName::reconnect);
}

Extension::Login& Extension::login()
{
    if (!m_login)
        throw DriveError(DriveError::Code::notLoggedIn, "Nobody is signed in to the extension");
    return *m_login;
}

void Extension::endLogin()
{
    if (m_login)
        host().shouldUnsubscribeTopics({sharedFolderTopic(m_login->userId)}, VantorelType::sharedFolder);
    m_login.reset();
    CookieStorage::shared()->clear();
}

Task<> Extension::updateAuth(UserModel user, QString cookies)
{
    if (toCookies(cookies).isEmpty())
        throw DriveError(DriveError::Code::invalidCookie);
    if (!m_login || m_login->userId != user.userId) {
        endLogin();
        languageChanged();
        m_login.emplace(registeredDomain(user.userId), host());
        m_login->itemChanges = m_login->uploader.itemsChanged.subscribe(
            [this] { m_login->tasks.launch(reportDownloadedFiles()); });
    }
    toCookieStorage(cookies);
    // After a restart of the extension, this is all that the application sends.
    m_login->uploader.sync();
    requestSubscribe();
    co_return;
}

Task<> Extension::logout()
{
    endLogin();
    co_return;
}

Task<> Extension::deleteDB()
{
    if (m_login)
        QFile::remove(recordFile(m_login->userId));
    endLogin();
    co_return;
}

Task<> Extension::pauseSync()
{
    if (m_login)
        m_login->uploader.pause();
    co_return;
}

Task<> Extension::doSync(bool /*shouldReloadMyDrive*/)
{
    Uploader& uploader = login().uploader;
    const bool wasSyncing = uploader.isSyncing();
    uploader.resume();
    if (wasSyncing)
        throw DriveError(DriveError::Code::alreadySyncing);
    co_return;
}

void Extension::retryFailedItems()
{
    login().uploader.sync();
}

Task<Quota> Extension::getQuota()
{
    const QString userId = login().userId;
    try {
        const QuotaResponse quota = co_await Networker::shared().getQuota();
        if (login().userId == userId)
            login().lastQuota = {quota.used, quota.total, quota.unused};
    } catch (const OblenBoxAPIError& error) {
        // An error from here would end a sign-in that is otherwise sound.
        Logger::error(LogCategory::extension, "Could not fetch the quota: " + describe(error));
    }
    co_return login().lastQuota;
}

Task<DownloadedFilesReport> Extension::getAllDownloadedFiles()
{
    login().uploader.scan();
    co_return downloadedFiles();
}

DownloadedFilesReport Extension::downloadedFiles()
{
    DownloadedFilesReport report;
    for (const auto& [id, version] : login().uploader.items().asKeyValueRange()) {
        if (version.isFolder())
            continue;
        const DownloadedFile file{id, nameOf(id), version.size,
                                  QDateTime::fromMSecsSinceEpoch(version.modified)};
        if (id.startsWith(kCollaborativeDrives))
            report.collaboDrive << file;
        else
            (id.startsWith(kMessageRooms) ? report.messageRoom : report.myDrive) << file;
    }
    if (!m_showsMyDrive)
        report.myDrive.clear();
    if (!m_showsMessageRooms)
        report.messageRoom.clear();
    return report;
}

Task<> Extension::reportDownloadedFiles()
{
    if (co_await host().isObservingDownloadReport())
        host().sendDownloadedFileReport(downloadedFiles());
}

Task<bool> Extension::convertItemsToOnline(QStringList itemIds)
{
    if (m_login)
        m_login->tasks.launch(convert(itemIds, /*sendsSummary*/ true));
    co_return m_login.has_value();
}

Task<bool> Extension::deleteDownloadedFileBy(qint64 days)
{
    if (!m_login || days < 1)
        co_return false;
    const qint64 limit = QDateTime::currentDateTimeUtc().addDays(-days).toMSecsSinceEpoch();
    QStringList unused;
    for (const auto& [id, version] : m_login->uploader.items().asKeyValueRange()) {
        if (!version.isFolder() && version.modified < limit)
            unused << id;
    }
    m_login->tasks.launch(convert(unused, /*sendsSummary*/ false));
    co_return true;
}

Task<> Extension::convert(QStringList itemIds, bool sendsSummary)
{
    Uploader& uploader = login().uploader;
    RemoteDrive remote;
    ConversionSummary summary;
    for (const QString& id : itemIds) {
        const bool isRemoved =
            uploader.items().contains(id) && co_await removeIfHeld(uploader.folder() + id, id, &remote);
        ++(isRemoved ? summary.succeeded : summary.failed);
    }
    uploader.scan();
    if (sendsSummary)
        host().sendConversionSummary(summary);
}

Task<VantorelType> Extension::getDriveType(QString itemId)
{
    if (itemId.startsWith(kSharedFolders))
        co_return VantorelType::sharedFolder;
    if (itemId.startsWith(kCollaborativeDrives) || itemId.startsWith(kMessageRooms))
        co_return VantorelType::collaboDrive;
    co_return VantorelType::myDrive;
}

Task<std::optional<qint64>> Extension::resourceLocation(QString itemId)
{
    const bool isOurs = m_login && (itemId.startsWith('/') || itemId == SyncDomain::rootItem);
    co_return isOurs ? std::optional(m_resourceLocation) : std::nullopt;
}

void Extension::requestSubscribe()
{
    if (m_login)
        host().shouldSubscribeTopics({sharedFolderTopic(m_login->userId)}, VantorelType::sharedFolder);
}

Task<bool> Extension::isMessageFromCurrentDevice(QString clientKey)
{
    co_return clientKey == Device::clientKey();
}

void Extension::didReceive(SyncMessage message)
{
    if (!m_login)
        return;
    for (const QString& id : message.itemIds.value_or(QStringList())) {
        if (message.action == MqttMessageActionType::updateFile)
            m_login->uploader.recheck(id);
        else if (message.action == MqttMessageActionType::updateShareFolder && !message.detail)
            host().folderUpdateNotification(nameOf(id), message);
    }
}

Task<> Extension::markCollaborativeDrivesRootDirty(QStringList /*targets*/)
{
    login().uploader.scan();
    co_return;
}

void Extension::languageChanged()
{
    // The reasons for failures are in the app language, which the application has stored.
    Defaults::shared().reload();
    setAppLanguage(appLanguage());
}

} // namespace vantorel::sandbox
