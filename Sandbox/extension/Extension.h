#pragma once

#include "Common/ExtensionLink.h"
#include "Platform/system/SyncDomain.h"
#include "Sandbox/control/Verbs.h"
#include "Sandbox/extension/Uploader.h"

namespace vantorel::sandbox {

/// Stands in for a sync engine. It works only while the application is connected and signed in.
class Extension : public FileProviderProtocol {
public:
    /// Starts listening, and asks a running application for its login. Throws `Error`.
    explicit Extension(Manifest manifest);

    Task<> updateAuth(UserModel user, QString cookies) override;
    void updateResourceLocation(qint64 location) override { m_resourceLocation = location; }
    void updateMyDriveVisibility(bool isVisible) override { m_showsMyDrive = isVisible; }
    void updateMessageRoomVisibility(bool isVisible) override { m_showsMessageRooms = isVisible; }
    Task<> logout() override;
    Task<> deleteDB() override;

    Task<> pauseSync() override;
    Task<> doSync(bool shouldReloadMyDrive) override;
    void retryFailedItems() override;

    Task<Quota> getQuota() override;
    Task<DownloadedFilesReport> getAllDownloadedFiles() override;
    Task<bool> convertItemsToOnline(QStringList itemIds) override;
    Task<bool> deleteDownloadedFileBy(qint64 days) override;

    Task<VantorelType> getDriveType(QString itemId) override;
    Task<std::optional<qint64>> resourceLocation(QString itemId) override;

    void requestSubscribe() override;
    Task<bool> isMessageFromCurrentDevice(QString clientKey) override;
    void didReceive(SyncMessage message) override;
    Task<> markCollaborativeDrivesRootDirty(QStringList targets) override;

    void languageChanged() override;

private:
    /// All that must end with a login.
    struct Login {
        Login(const SyncDomain& domain, HostAppProtocol& host);

        QString userId;
        Uploader uploader;
        Quota lastQuota;
        Subscription itemChanges;
        TaskScope tasks;
    };

    /// Throws `DriveError` (`notLoggedIn`).
    Login& login();
    void endLogin();
    HostAppProtocol& host() { return m_link.host(); }

    DownloadedFilesReport downloadedFiles();
    Task<> reportDownloadedFiles();
    Task<> convert(QStringList itemIds, bool sendsSummary);

    Task<QString> carryOut(QString verb, QStringList arguments);
    void reportEvent(DriveAction action, const QString& name, const QString& variant);
    static void chooseAction(const Account& account, const QString& action, const QString& itemId);
    Task<QString> ask(QString kind, QString text);

    Manifest m_manifest;
    qint64 m_resourceLocation = kResourceLocation;
    bool m_showsMyDrive = true;
    bool m_showsMessageRooms = true;
    ExtensionServer m_link{*this};
    Subscription m_linkLoss;
    std::optional<Login> m_login;
    VerbServer m_verbs;
};

} // namespace vantorel::sandbox
