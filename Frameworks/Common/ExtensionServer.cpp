#include "Common/ExtensionLink.h"
#include "Common/ExtensionMessageBounds.h"
#include "Common/RpcChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace vantorel {
namespace {

class RemoteHost : public HostAppProtocol {
public:
    explicit RemoteHost(RpcChannel& channel)
        : m_channel(channel)
    {}

    void sendMottick(QString code) override { m_channel.notify("sendMottick", code); }
    Task<bool> showAlert(AlertRequest request) override { return m_channel.call<bool>("showAlert", request); }
    Task<SuppressionAnswer> showAlertWithSuppression(AlertRequest request) override
    {
        return m_channel.call<SuppressionAnswer>("showAlertWithSuppression", request);
    }
    void notifyPausedFiles(QStringList itemIds) override { m_channel.notify("notifyPausedFiles", itemIds); }
    void deliverSystemNotification(DriveEvent event) override
    {
        m_channel.notify("deliverSystemNotification", event);
    }
    void folderUpdateNotification(QString folderName, SyncMessage message) override
    {
        m_channel.notify("folderUpdateNotification", folderName, message);
    }
    void sendSyncReport(SyncInfo report) override { m_channel.notify("sendSyncReport", report); }
    void deleteSyncReport(QString localId) override { m_channel.notify("deleteSyncReport", localId); }
    void sendDownloadedFileReport(DownloadedFilesReport report) override
    {
        m_channel.notify("sendDownloadedFileReport", report);
    }
    void sendDownloadedFileReportAsData(QString json) override
    {
        m_channel.notify("sendDownloadedFileReportAsData", json);
    }
    void sendConversionSummary(ConversionSummary summary) override
    {
        m_channel.notify("sendConversionSummary", summary);
    }
    void shouldSubscribeTopics(QStringList topics, VantorelType driveType) override
    {
        m_channel.notify("shouldSubscribeTopics", topics, driveType);
    }
    void shouldUnsubscribeTopics(QStringList topics, VantorelType driveType) override
    {
        m_channel.notify("shouldUnsubscribeTopics", topics, driveType);
    }
    Task<bool> evaluateRestrictedMode() override { return m_channel.call<bool>("evaluateRestrictedMode"); }
    Task<bool> shouldContinueCurrentTask() override
    {
        return m_channel.call<bool>("shouldContinueCurrentTask");
    }
    Task<bool> checkAuthentication() override { return m_channel.call<bool>("checkAuthentication"); }
    Task<bool> isPausing() override { return m_channel.call<bool>("isPausing"); }
    Task<bool> isObservingDownloadReport() override
    {
        return m_channel.call<bool>("isObservingDownloadReport");
    }
    Task<bool> getDeleteNotification() override { return m_channel.call<bool>("getDeleteNotification"); }
    void logoutSession() override { m_channel.notify("logoutSession"); }

private:
    RpcChannel& m_channel;
};

RpcChannel::Methods methodsOf(FileProviderProtocol& handler)
{
    const auto method = [&](auto function) { return RpcChannel::method(handler, function); };
    return {
        {"updateAuth", method(&FileProviderProtocol::updateAuth)},
        {"updateResourceLocation", method(&FileProviderProtocol::updateResourceLocation)},
        {"updateMyDriveVisibility", method(&FileProviderProtocol::updateMyDriveVisibility)},
        {"updateMessageRoomVisibility", method(&FileProviderProtocol::updateMessageRoomVisibility)},
        {"logout", method(&FileProviderProtocol::logout)},
        {"deleteDB", method(&FileProviderProtocol::deleteDB)},
        {"pauseSync", method(&FileProviderProtocol::pauseSync)},
        {"doSync", method(&FileProviderProtocol::doSync)},
        {"retryFailedItems", method(&FileProviderProtocol::retryFailedItems)},
        {"getQuota", method(&FileProviderProtocol::getQuota)},
        {"getAllDownloadedFiles", method(&FileProviderProtocol::getAllDownloadedFiles)},
        {"convertItemsToOnline", method(&FileProviderProtocol::convertItemsToOnline)},
        {"deleteDownloadedFileBy", method(&FileProviderProtocol::deleteDownloadedFileBy)},
        {"getDriveType", method(&FileProviderProtocol::getDriveType)},
        {"resourceLocation", method(&FileProviderProtocol::resourceLocation)},
        {"requestSubscribe", method(&FileProviderProtocol::requestSubscribe)},
        {"isMessageFromCurrentDevice", method(&FileProviderProtocol::isMessageFromCurrentDevice)},
        {"didReceive", method(&FileProviderProtocol::didReceive)},
        {"markCollaborativeDrivesRootDirty", method(&FileProviderProtocol::markCollaborativeDrivesRootDirty)},
        {"languageChanged", method(&FileProviderProtocol::languageChanged)},
    };
}

} // namespace

void listenOnExtensionSocket(QLocalServer& listener)
{
    QLocalServer::removeServer(extensionSocketPath());
    // The folder keeps others out already; the socket does too, should the folder ever be opened up.
    listener.setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener.listen(extensionSocketPath()))
        throw Error("Cannot listen on " + extensionSocketPath() + ": " + listener.errorString());
}

struct ExtensionServer::Private {
    RpcChannel channel;
    RemoteHost host{channel};
    QLocalServer listener = QLocalServer();
    Subscription loss;
};

// There is no limit on replies in this direction: the user may take any time to answer an alert.
ExtensionServer::ExtensionServer(FileProviderProtocol& handler)
    : d(new Private{{methodsOf(handler), std::nullopt, extensionMessageBounds()}})
{
    d->loss = d->channel.disconnected.subscribe([this] { disconnected.send(); });
    QObject::connect(&d->listener, &QLocalServer::newConnection, [this] {
        std::unique_ptr<QLocalSocket> socket(d->listener.nextPendingConnection());
        socket->setParent(nullptr);
        if (!isPeerThisUser(socket->socketDescriptor())) {
            qWarning("Refused a connection from a process of another user");
            return;
        }
        d->channel.attach(std::move(socket));
    });

    listenOnExtensionSocket(d->listener);
}

ExtensionServer::~ExtensionServer() = default;

HostAppProtocol& ExtensionServer::host()
{
    return d->host;
}

} // namespace vantorel
