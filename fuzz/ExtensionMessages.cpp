// Lines from the sync extension, as the application's end of the link reads them: each one is a call to the
// application, an answer to one of its calls, or nonsense, and none may take the application down.

#include "Common/ExtensionLink.h"
#include "Platform/system/Folders.h"
#include "fuzz/Fuzzing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

using namespace vantorel;

namespace {

/// Takes every call and answers at once, as an application that has nothing to object to would.
class Host : public HostAppProtocol {
public:
    void sendMottick(QString) override {}
    Task<bool> showAlert(AlertRequest) override { co_return true; }
    Task<SuppressionAnswer> showAlertWithSuppression(AlertRequest) override { co_return {}; }
    void notifyPausedFiles(QStringList) override {}
    void deliverSystemNotification(DriveEvent) override {}
    void folderUpdateNotification(QString, SyncMessage) override {}
    void sendSyncReport(SyncInfo) override {}
    void deleteSyncReport(QString) override {}
    void sendDownloadedFileReport(DownloadedFilesReport) override {}
    void sendDownloadedFileReportAsData(QString) override {}
    void sendConversionSummary(ConversionSummary) override {}
    void shouldSubscribeTopics(QStringList, VantorelType) override {}
    void shouldUnsubscribeTopics(QStringList, VantorelType) override {}
    Task<bool> evaluateRestrictedMode() override { co_return false; }
    Task<bool> shouldContinueCurrentTask() override { co_return true; }
    Task<bool> checkAuthentication() override { co_return true; }
    Task<bool> isPausing() override { co_return false; }
    Task<bool> isObservingDownloadReport() override { co_return false; }
    Task<bool> getDeleteNotification() override { co_return false; }
    void logoutSession() override {}
};

struct Link {
    Link() { listenOnExtensionSocket(listener); }

    /// The extension's end of a connection that is open.
    QLocalSocket& extension()
    {
        if (!peer || peer->state() != QLocalSocket::ConnectedState) {
            peer.reset();
            client.serviceInterface();
            if (!listener.waitForNewConnection(10'000))
                fuzz::fail("The application does not connect", {});
            peer.reset(listener.nextPendingConnection());
            peer->setParent(nullptr);
        }
        return *peer;
    }

    QLocalServer listener;
    Host host;
    ExtensionClient client{host};
    std::unique_ptr<QLocalSocket> peer;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::usePrivateHome();
    qputenv("QT_LOGGING_RULES", "*=false");
    new QCoreApplication(*argc, *argv);
    return 0;
}

/// The bytes are sent as they are, then one call whose answer shows that everything before it was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Link link;
    static qint64 round = 0;
    QLocalSocket& extension = link.extension();
    const QByteArray mark = QString("\"id\":\"end%1\"").arg(++round).toUtf8();
    extension.write(fuzz::bytesOf(data, size) + "\n{" + mark + ",\"method\":\"isPausing\"}\n");

    QByteArray answers;
    const QDeadlineTimer deadline(10'000);
    while (!answers.contains(mark) && extension.state() == QLocalSocket::ConnectedState) {
        if (deadline.hasExpired())
            fuzz::fail("The application stopped answering after:", fuzz::bytesOf(data, size));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        extension.waitForReadyRead(1);
        answers += extension.readAll();
    }
    return 0;
}
