#pragma once

#include "Common/Brannic.h"
#include "Networker/NetworkManager.h"
#include "Networker/OblenBoxAPIError.h"
#include "Networker/models/Banner.h"
#include "Networker/models/CollaboDrive.h"
#include "Networker/models/File.h"
#include "Networker/models/FileLockInfo.h"
#include "Networker/models/Notification.h"
#include "Networker/models/Session.h"
#include "Networker/models/ShareDrive.h"
#include "Networker/models/SharedFolder.h"
#include "Networker/models/Upload.h"
#include "Networker/models/User.h"

namespace vantorel {

/// The operations of the REST API; reach them through `Networker::shared()`. Nothing is retried or cached.
///
/// An operation that answers a record throws the `OblenBoxAPIError` that the service names, or `undefined`
/// if it names none or cannot be reached. A successful answer that cannot be read gives `undefined` too, or
/// a `MoyaError` or `DecodingError`. One that answers a `Response`, and `unlockFile`, throw only
/// `MoyaError`, with the service's error as its cause.
///
/// A refused login also posts `NotificationName::reauthorizeRequest`.
class NetworkService {
public:
    using OptionalText = std::optional<QString>;
    using OptionalLocation = std::optional<qint64>;

    /// A provider with the client's headers and time-outs, and no plugins.
    static MoyaProvider makeProvider(std::shared_ptr<CookieStorage> cookieStorage);

    const ServerConfiguration& config() const { return m_manager.config; }
    void update(const ServerConfiguration& config) { m_manager.config = config; }
    void update(qint64 resourceLocation) { m_manager.config.resourceLocation = resourceLocation; }
    /// Until this is called, requests use `CookieStorage::shared()`.
    void reloadCookies(std::shared_ptr<CookieStorage> storage);

    // The account

    /// `expand` holds raw values of `UserExpandField`.
    Task<UserResponse> getUserInfo(QStringList expand);
    Task<bool> checkDrive(QString userId);
    /// `expand` holds raw values of `QuotaExpandFiled`.
    Task<QuotaResponse> getQuota(const QStringList& expand = {});
    Task<UserResponse> modifyInfo(const Drive& drive);
    /// The one-time code that signs a browser in.
    Task<OptionalText> getToken();
    Task<SessionsListResponse> getSessionsList();
    Task<KickoutResponse> kickoutClient(const OptionalText& clientKey, const OptionalText& excludedClientKey);
    Task<AclResponseModel> checkAcl();

    // Drives and shares, a page at a time

    Task<QList<ShareDrive>> shareDriveList();
    Task<SharedFolderResponse> sharedItemList(const OptionalText& cursor = {});
    Task<SharingFolderResponse> sharingItemList(const OptionalText& cursor = {});
    Task<ProtectFolderResponse> protectItemsList(const OptionalText& cursor = {});
    Task<CollaboDriveResponse> collaboDrives(const OptionalText& cursor = {});

    // Locks and protection. `reloc` is the resource location of the item.

    Task<FileLockInfo> lockFile(const QString& reloc, const QString& fileId);
    /// True, unless it throws.
    Task<bool> unlockFile(QString reloc, QString fileId);
    Task<FileLockInfo> fileLockInfo(const QString& reloc, const QString& fileId);
    Task<Response> updateProtect(const QString& reloc, const QString& fileId, bool protect);

    // Files

    /// In milliseconds.
    Task<qint64> getServerTime();
    Task<QList<ModifiedFolder>> getUpdateList(QString fileId, qint64 baseTime, OptionalText cursor = {});
    Task<QList<FilePath>> pathHierarchy(QString fileId);
    Task<File> getFile(const QString& fileId, OptionalLocation resourceLocation = {});
    Task<FileListResponse> getFileList(const QString& parentFileId, OptionalLocation resourceLocation = {},
                                       const OptionalText& cursor = {});
    Task<File> restorePersonalFile(const QString& fileId, const OptionalText& toParentFileId,
                                   const OptionalText& filename, bool suffixOnDuplicated);
    Task<File> restoreCollaboFile(const QString& fileId, const QString& collaboDriveId,
                                  qint64 resourceLocation, const OptionalText& toParentFileId,
                                  const OptionalText& filename, bool suffixOnDuplicated);
    Task<File> restoreShareFile(const QString& fileId, const QString& shareDriveId, qint64 resourceLocation,
                                const OptionalText& toParentFileId, const OptionalText& filename,
                                bool suffixOnDuplicated);
    Task<CheckUploadResponseModel> checkUpload(const QString& fileId, const QString& fileName,
                                               qint64 fileSize, const QString& modifiedTime,
                                               OptionalLocation resourceLocation, bool overwrite,
                                               bool autoCorrectName, bool suffixOnDuplicate);
    /// Always overwrites.
    Task<UploadResponseModel> upload(const QString& url, const QByteArray& data);
    Task<File> modifyFileInfo(const QString& fileId, const OptionalText& fileName);
    Task<Response> deleteFile(QString fileId);
    Task<File> createFolder(const QString& fileId, const QString& fileName,
                            OptionalLocation resourceLocation = {});
    Task<Response> move(const QString& fileId, const QString& toParentFileId);
    Task<File> rename(const QString& fileId, const QString& filename, OptionalLocation resourceLocation,
                      bool suffix);
    Task<QString> generatingProgressKey(QString fileId, OptionalText sharedLinkId = {});
    Task<File> copy(const QString& fileId, const OptionalText& sharedLinkId, const QString& toParentFileId,
                    const OptionalText& fileName, const OptionalText& progressKey, bool overwrite,
                    bool suffixOnDuplicate, bool isAsync);

    // Notifications, banners, statistics and logs

    Task<NotificationAllResponseModel> getAllNotifications(const NotificationAllRequestModel& request);
    Task<NotificationServiceResponseModel>
    getServiceNotifications(const NotificationServiceRequestModel& request);
    Task<QList<BannerSection>> getBanner();
    /// `cookie` is the value of a Cookie header. The collector does not take the system's version.
    Task<Response> sendMotticks(QString code, QString cookie, QString osV = {});
    Task<Response> sendBrannic(const BrannicRequest& request, const QString& appVersion);
    /// Answers the address from which the archive can be downloaded.
    Task<QString> sendLog(QString service, QString datestr, QString fileId, QString filePath,
                          QByteArray fileData);

protected:
    explicit NetworkService(const ServerConfiguration& config);

    const NetworkManager& manager() const { return m_manager; }

private:
    NetworkManager m_manager;
};

} // namespace vantorel
