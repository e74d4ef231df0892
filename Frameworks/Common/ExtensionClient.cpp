#include "Common/DriveError.h"
#include "Common/ExtensionLink.h"
#include "Common/ExtensionMessageBounds.h"
#include "Common/RpcChannel.h"
#include "Platform/system/Folders.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace vantorel {
namespace {

constexpr Duration kReplyLimit = 2min;

class RemoteExtension : public FileProviderProtocol {
public:
    explicit RemoteExtension(RpcChannel& channel)
        : m_channel(channel)
    {}

    Task<> updateAuth(UserModel user, QString cookies) override
    {
        return m_channel.call("updateAuth", user, cookies);
    }
    void updateResourceLocation(qint64 location) override
    {
        m_channel.notify("updateResourceLocation", location);
    }
    void updateMyDriveVisibility(bool isVisible) override
    {
        m_channel.notify("updateMyDriveVisibility", isVisible);
    }
    void updateMessageRoomVisibility(bool isVisible) override
    {
        m_channel.notify("updateMessageRoomVisibility", isVisible);
    }
    Task<> logout() override { return m_channel.call("logout"); }
    Task<> deleteDB() override { return m_channel.call("deleteDB"); }
    Task<> pauseSync() override { return m_channel.call("pauseSync"); }
    Task<> doSync(bool shouldReloadMyDrive) override { return m_channel.call("doSync", shouldReloadMyDrive); }
    void retryFailedItems() override { m_channel.notify("retryFailedItems"); }
    Task<Quota> getQuota() override { return m_channel.call<Quota>("getQuota"); }
    Task<DownloadedFilesReport> getAllDownloadedFiles() override
    {
        return m_channel.call<DownloadedFilesReport>("getAllDownloadedFiles");
    }
    Task<bool> convertItemsToOnline(QStringList itemIds) override
    {
        return m_channel.call<bool>("convertItemsToOnline", itemIds);
    }
    Task<bool> deleteDownloadedFileBy(qint64 days) override
    {
        return m_channel.call<bool>("deleteDownloadedFileBy", days);
    }
    Task<VantorelType> getDriveType(QString itemId) override
    {
        return m_channel.call<VantorelType>("getDriveType", itemId);
    }
    Task<std::optional<qint64>> resourceLocation(QString itemId) override
    {
        return m_channel.call<std::optional<qint64>>("resourceLocation", itemId);
    }
    void requestSubscribe() override { m_channel.notify("requestSubscribe"); }
    Task<bool> isMessageFromCurrentDevice(QString clientKey) override
    {
        return m_channel.call<bool>("isMessageFromCurrentDevice", clientKey);
    }
    void didReceive(SyncMessage message) override { m_channel.notify("didReceive", message); }
    Task<> markCollaborativeDrivesRootDirty(QStringList targets) override
    {
        return m_channel.call("markCollaborativeDrivesRootDirty", targets);
    }
    void languageChanged() override { m_channel.notify("languageChanged"); }

private:
    RpcChannel& m_channel;
};

RpcChannel::Methods methodsOf(HostAppProtocol& handler)
{
    const auto method = [&](auto function) { return RpcChannel::method(handler, function); };
    return {
        {"sendMottick", method(&HostAppProtocol::sendMottick)},
        {"showAlert", method(&HostAppProtocol::showAlert)},
        {"showAlertWithSuppression", method(&HostAppProtocol::showAlertWithSuppression)},
        {"notifyPausedFiles", method(&HostAppProtocol::notifyPausedFiles)},
        {"deliverSystemNotification", method(&HostAppProtocol::deliverSystemNotification)},
        {"folderUpdateNotification", method(&HostAppProtocol::folderUpdateNotification)},
        {"sendSyncReport", method(&HostAppProtocol::sendSyncReport)},
        {"deleteSyncReport", method(&HostAppProtocol::deleteSyncReport)},
        {"sendDownloadedFileReport", method(&HostAppProtocol::sendDownloadedFileReport)},
        {"sendDownloadedFileReportAsData", method(&HostAppProtocol::sendDownloadedFileReportAsData)},
        {"sendConversionSummary", method(&HostAppProtocol::sendConversionSummary)},
        {"shouldSubscribeTopics", method(&HostAppProtocol::shouldSubscribeTopics)},
        {"shouldUnsubscribeTopics", method(&HostAppProtocol::shouldUnsubscribeTopics)},
        {"evaluateRestrictedMode", method(&HostAppProtocol::evaluateRestrictedMode)},
        {"shouldContinueCurrentTask", method(&HostAppProtocol::shouldContinueCurrentTask)},
        {"checkAuthentication", method(&HostAppProtocol::checkAuthentication)},
        {"isPausing", method(&HostAppProtocol::isPausing)},
        {"isObservingDownloadReport", method(&HostAppProtocol::isObservingDownloadReport)},
        {"getDeleteNotification", method(&HostAppProtocol::getDeleteNotification)},
        {"logoutSession", method(&HostAppProtocol::logoutSession)},
    };
}

} // namespace

QString extensionSocketPath()
{
    return Folders::runtime() + "/extension.socket";
}

bool isPeerThisUser(qintptr socketDescriptor)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && size == sizeof(peer) && peer.uid == geteuid();
}

struct ExtensionClient::Private {
    RpcChannel channel;
    RemoteExtension extension{channel};
    Subscription loss;
};

ExtensionClient::ExtensionClient(HostAppProtocol& handler)
    : d(new Private{{methodsOf(handler), kReplyLimit, extensionMessageBounds()}})
{
    d->loss = d->channel.disconnected.subscribe([this] { disconnected.send(); });
}

ExtensionClient::~ExtensionClient() = default;

FileProviderProtocol& ExtensionClient::serviceInterface()
{
    if (!d->channel.isConnected()) {
        // A local socket connects or fails at once.
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(extensionSocketPath());
        if (socket->state() != QLocalSocket::ConnectedState)
            throw DriveError(DriveError::Code::providerNotFound, "The sync extension is not running");
        // It would be handed the session's cookies.
        if (!isPeerThisUser(socket->socketDescriptor()))
            throw DriveError(DriveError::Code::providerNotFound,
                             "The sync extension's socket is held by another user");
        d->channel.attach(std::move(socket));
    }
    return d->extension;
}

} // namespace vantorel
