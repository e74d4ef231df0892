// From the extension's answer with 50,000 downloaded files to the painted window: reading the answer off
// the socket, decoding it, the report manager's comparison with the last report, the controller and the view.

#include "Common/ExtensionLink.h"
#include "bench/Desktop.h"
#include "bench/Figure.h"
#include "tests/support/RunningApp.h"

#include <QLocalServer>
#include <QLocalSocket>

using namespace vantorel;

namespace {

constexpr qsizetype kFiles = 50'000;

QByteArray reportOfManyFiles()
{
    DownloadedFilesReport report;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int index = 0; index < kFiles; ++index) {
        auto& drive = index % 5 < 3    ? report.myDrive
                      : index % 5 == 3 ? report.collaboDrive
                                       : report.messageRoom;
        const QString name = QString("Report %1.pdf").arg(index);
        drive.append({"/Reports/" + name, name, index * 1000, now.addSecs(-index)});
    }
    return toJson(report);
}

/// Takes the extension's place, so that its answer is ready text and the clock can start as it is sent.
class StandInExtension {
public:
    StandInExtension()
    {
        QLocalServer::removeServer(extensionSocketPath());
        if (!m_server.listen(extensionSocketPath()))
            throw Error("Cannot listen: " + m_server.errorString());
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            QLocalSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                while (socket->canReadLine())
                    answer(*socket, parseJson(socket->readLine()).toObject());
            });
        });
    }

    /// Since the last answer with the files.
    double milliseconds() const { return static_cast<double>(m_sent.nsecsElapsed()) / 1e6; }

private:
    void answer(QLocalSocket& socket, const QJsonObject& request)
    {
        if (!request.contains("id"))
            return;
        const bool isForFiles = request["method"] == "getAllDownloadedFiles";
        const QByteArray head = R"({"id":)" + QByteArray::number(request["id"].toInteger()) + R"(,"result":)";
        if (isForFiles)
            m_sent.start();
        socket.write(head + (isForFiles ? m_report : "null") + "}\n");
    }

    QByteArray m_report = reportOfManyFiles();
    QLocalServer m_server;
    QElapsedTimer m_sent;
};

} // namespace

int main(int argc, char** argv)
{
    const bench::Desktop desktop(argc, argv);

    test::RunningApp running;
    running.skipIntroductions();
    running.launch();
    running.signIn();
    running.sandbox.run({"kill", "extension"});
    StandInExtension extension;
    DownloadViewModel& downloads = running.app().downloadViewModel;

    const double time = bench::median(5, [&] {
        running.windows().downloadManagerWindow.close();
        running.choose(PopoverAction::showDownloadedFileList);
        const QDeadlineTimer limit(30s);
        while ((downloads.isLoading.get() || downloads.count(DownloadTab::all) != kFiles)
               && !limit.hasExpired())
            QCoreApplication::processEvents();
        running.windows().downloadManagerWindow.window()->repaint();
        if (limit.hasExpired())
            throw Error("The files never reached the window");
        return extension.milliseconds();
    });
    bench::report("downloads_window_open", time, "ms");
}
