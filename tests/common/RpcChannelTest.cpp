#include "Common/RpcChannel.h"

#include "Common/DriveError.h"
#include "Common/ExtensionLink.h"
#include "tests/status/MockHost.h"
#include "tests/support/Testing.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

namespace vantorel::test {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::Throws;

struct Peer {
    void note(QString text, int number) { notes << text + QString::number(number); }
    Task<qsizetype> length(QString text) { co_return text.size(); }
    Task<> refuse()
    {
        throw DriveError(DriveError::Code::alreadySyncing);
        co_return;
    }
    Task<> hang() { co_await Deferred<>(); }

    QStringList notes;
};

auto failsWith(DriveError::Code code)
{
    return Throws<DriveError>(Field(&DriveError::code, code));
}

class RpcChannelTest : public testing::Test {
protected:
    RpcChannelTest()
    {
        listenOnExtensionSocket(listener);
        connect();
    }

    void connect()
    {
        auto socket = std::make_unique<QLocalSocket>();
        wire = socket.get();
        socket->connectToServer(extensionSocketPath());
        caller.attach(std::move(socket));
        listener.waitForNewConnection(-1);
        std::unique_ptr<QLocalSocket> accepted(listener.nextPendingConnection());
        accepted->setParent(nullptr);
        callee.emplace(
            RpcChannel::Methods{
                {"note", RpcChannel::method(peer, &Peer::note)},
                {"length", RpcChannel::method(peer, &Peer::length)},
                {"refuse", RpcChannel::method(peer, &Peer::refuse)},
                {"hang", RpcChannel::method(peer, &Peer::hang)},
            },
            std::nullopt, kBounds);
        callee->attach(std::move(accepted));
    }

    inline static const RpcChannel::Bounds kBounds{{"length", 8 << 20}};
    QLocalServer listener;
    QLocalSocket* wire = nullptr;
    Peer peer;
    RpcChannel caller{{}, 1min, kBounds};
    std::optional<RpcChannel> callee;
};

TEST_F(RpcChannelTest, OnlyThisUserCanOpenTheSocket)
{
    const QFileInfo socket(extensionSocketPath());
    for (const QFileInfo& file : {socket, QFileInfo(socket.path())}) {
        EXPECT_EQ(file.permissions()
                      & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                          | QFile::WriteUser | QFile::ExeUser),
                  0)
            << file.filePath().toStdString();
    }
    EXPECT_TRUE(isPeerThisUser(wire->socketDescriptor()));
}

/// Listens on the extension's socket as the user "nobody", until it is destroyed.
class ForeignListener {
public:
    ForeignListener()
    {
        QLocalServer::removeServer(extensionSocketPath());
        sockaddr_un address{.sun_family = AF_UNIX};
        const QByteArray path = QFile::encodeName(extensionSocketPath());
        std::memcpy(address.sun_path, path.constData(), path.size());
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(m_end), 0);
        m_child = fork();
        if (m_child == 0) {
            close(m_end[1]);
            // The kernel notes who listens at listen(), so the name can be taken before the user changes.
            const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
            const bool isListening =
                bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
                && setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0
                && listen(listener, 4) == 0;
            char byte = isListening ? 'y' : 'n';
            // The parent sees a short write as a refusal, and a failed read as its leave to end.
            const bool isTold = write(ready[1], &byte, 1) == 1;
            _exit(isTold && read(m_end[0], &byte, 1) >= 0 ? 0 : 1);
        }
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'y');
        close(ready[0]);
        close(ready[1]);
    }
    ~ForeignListener()
    {
        close(m_end[1]);
        waitpid(m_child, nullptr, 0);
        close(m_end[0]);
    }

private:
    int m_end[2]{};
    pid_t m_child = 0;
};

TEST(ExtensionLink, TheSessionIsNeverHandedToAProcessOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can listen as another user";
    const ForeignListener foreign;
    QLocalSocket socket;
    socket.connectToServer(extensionSocketPath());
    ASSERT_EQ(socket.state(), QLocalSocket::ConnectedState);
    EXPECT_FALSE(isPeerThisUser(socket.socketDescriptor()));

    testing::NiceMock<MockHost> host;
    ExtensionClient client(host);
    EXPECT_THAT([&] { client.serviceInterface(); }, failsWith(DriveError::Code::providerNotFound));
}

TEST_F(RpcChannelTest, CarriesCallsInOrderUpToTheBoundOfTheirMethod)
{
    caller.notify("note", QString("line\nbreak"), 1);
    caller.notify("note", QString("b"), 2);
    EXPECT_EQ(run(caller.call<qsizetype>("length", QString(5'000'000, 'x'))), 5'000'000);
    EXPECT_THAT(peer.notes, ElementsAre("line\nbreak1", "b2"));
    EXPECT_THAT([&] { run(caller.call("refuse")); }, failsWith(DriveError::Code::alreadySyncing));
}

TEST_F(RpcChannelTest, DropsAndLogsMalformedMessagesAndGoesOn)
{
    wire->write("nonsense\n[]\n{\"id\":99}\n{\"method\":\"note\",\"params\":[1]}\n{\"method\":7}\n"
                R"({"method":"note","params":["u\a1",1]})"
                "\n"
                "{\"method\":\"note\",\"params\":[\"\x01\",01]}\n");
    EXPECT_THAT([&] { run(caller.call("unheardOf")); }, failsWith(DriveError::Code::failed));
    EXPECT_EQ(run(caller.call<qsizetype>("length", QString("abc"))), 3);
    EXPECT_TRUE(peer.notes.isEmpty());
    EXPECT_THAT(logText().toStdString(), HasSubstr("Dropped the message \"note\""));
    EXPECT_EQ(logText().count("Dropped a malformed message: Not valid JSON"), 3);
    EXPECT_FALSE(logText().contains('\x01'));
}

TEST_F(RpcChannelTest, ACallEndsWhenThePeerDiesOrNeverAnswers)
{
    post(&listener, [&] { callee.reset(); });
    EXPECT_THAT([&] { run(caller.call("hang")); }, failsWith(DriveError::Code::connectionFailed));

    connect();
    post(&listener, [] { Scheduler::shared().advance(1min); });
    EXPECT_THAT([&] { run(caller.call("hang")); }, failsWith(DriveError::Code::connectionFailed));
    EXPECT_EQ(run(caller.call<qsizetype>("length", QString())), 0);
}

TEST_F(RpcChannelTest, APeerThatStopsReadingIsDroppedBeforeItCostsMuch)
{
    RpcChannel writer{{}, 1min};
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(extensionSocketPath());
    writer.attach(std::move(socket));
    ASSERT_TRUE(listener.waitForNewConnection(-1));
    const std::unique_ptr<QLocalSocket> deaf(listener.nextPendingConnection());
    deaf->setReadBufferSize(1);

    int sent = 0;
    for (; writer.isConnected() && sent < 200; ++sent)
        writer.notify("note", QString(1 << 20, 'x'), sent);
    EXPECT_FALSE(writer.isConnected());
    EXPECT_LT(sent, 100);
    EXPECT_EQ(logText().count("the peer has stopped reading"), 1);
}

/// A line of `head`, `filler` `count` times over, and `tail`.
struct Line {
    QByteArray head;
    QByteArray filler;
    qint64 count = 0;
    QByteArray tail;
};

/// A file of a downloaded-files report, a path a few folders deep: 160 bytes with its comma.
const QByteArray kFile =
    R"({"lastUsed":1767052800000,"localId":"/Shared Folders/Marketing/2026/Spring/Assets/Banner artwork, )"
    R"(final.png","name":"Banner artwork, final.png","size":1048576})";
const QByteArray kFiles = kFile + ',';
/// The longest that such a report may be.
constexpr qint64 kReportBound = 8 << 20;
/// What the application hears after each line, once it has read the line to its end.
const QByteArray kNext = R"({"method":"sendMottick","params":["next"]})"
                         "\n";

/// The application's end of the link, and the extension's played by hand.
class ExtensionPeerTest : public testing::Test {
protected:
    ExtensionPeerTest()
    {
        listenOnExtensionSocket(listener);
        client.serviceInterface();
        EXPECT_TRUE(listener.waitForNewConnection(10'000));
        extension.reset(listener.nextPendingConnection());
        extension->setParent(nullptr);
        QObject::connect(extension.get(), &QLocalSocket::bytesWritten, [this] { feed(); });
        QObject::connect(extension.get(), &QLocalSocket::readyRead, [this] { answer(); });
        ON_CALL(host, sendMottick).WillByDefault([this](const QString& code) { motticks.append(code); });
    }

    /// Writes no faster than the application reads, so that this end holds little of the line.
    void send(Line line)
    {
        m_line = std::move(line);
        extension->write(m_line.head);
        if (m_line.count == 0)
            extension->write(m_line.tail);
        feed();
    }

    QLocalServer listener;
    testing::NiceMock<MockHost> host;
    ExtensionClient client{host};
    std::unique_ptr<QLocalSocket> extension;
    QStringList motticks;
    QByteArray received;
    /// What each call is answered: the line that follows its id.
    std::optional<Line> answers;

private:
    void feed()
    {
        constexpr qint64 kPiece = 1 << 20;
        const qint64 perPiece = std::max<qint64>(1, kPiece / std::max<qsizetype>(1, m_line.filler.size()));
        while (m_line.count > 0 && extension->bytesToWrite() < kPiece) {
            const qint64 count = std::min(perPiece, m_line.count);
            extension->write(m_line.filler.repeated(count));
            m_line.count -= count;
            if (m_line.count == 0)
                extension->write(m_line.tail);
        }
    }

    void answer()
    {
        received += extension->readAll();
        for (qsizetype end = received.indexOf('\n'); answers && end >= 0; end = received.indexOf('\n')) {
            const QJsonObject call = parseJson(received.first(end)).toObject();
            received.remove(0, end + 1);
            Line answer = *answers;
            answer.head.prepend(R"({"id":)" + QByteArray::number(call["id"].toInteger()) + R"(,"result":)");
            send(answer);
        }
    }

    Line m_line;
};

TEST_F(ExtensionPeerTest, AMessageLongerThanItsMethodNeedsIsDroppedUnreadAndTheLinkGoesOn)
{
    const QByteArray mottick = R"({"method":"sendMottick","params":[)";
    const QByteArray report = R"({"method":"sendDownloadedFileReport","params":[{"myDrive":[)";
    // In KiB, what the application may take for each, over what it took before. The last is the most that
    // any message within its bound can cost: the parser takes nine times the length of a line of zeros.
    const std::vector<std::tuple<const char*, Line, qint64>> cases{
        {"a string of 120 MiB", {mottick + '"', "x", 120 << 20, "\"]}\n"}, 8 << 10},
        {"63 million zeros", {mottick + '[', "0,", 63'000'000, "0]]}\n"}, 8 << 10},
        {"its method after its parameters",
         {R"({"params":[")", "x", 120 << 20,
          R"("],"method":"sendMottick"})"
          "\n"},
         16 << 10},
        {"a question that waits for its answer",
         {R"({"id":5,"method":"showAlert","params":[{"information":")", "x", 1 << 20, "\"}]}\n"},
         8 << 10},
        {"a report of one file too many",
         {report, kFiles, kReportBound / kFiles.size(), kFile + "]}]}\n"},
         16 << 10},
        {"the longest report, of zeros",
         {report, "0,", (kReportBound - report.size() - 5) / 2, "0]}]}\n"},
         96 << 10},
    };
    for (auto [name, line, most] : cases) {
        SCOPED_TRACE(name);
        const qsizetype drops = test::logText().count("Dropped ");
        test::resetPeakMemory();
        const qint64 before = test::peakMemory();
        line.tail += kNext;
        send(line);
        ASSERT_TRUE(test::waitFor([&] { return !motticks.isEmpty(); }, 120s));
        const qint64 taken = test::peakMemory() - before;
        EXPECT_EQ(std::exchange(motticks, {}), QStringList{"next"});
        EXPECT_EQ(test::logText().count("Dropped "), drops + 1);
        if (test::kFreedButKept == 0)
            EXPECT_LT(taken, most) << "KiB";
    }
    // The question is answered, so that its caller does not wait for ever.
    ASSERT_EVENTUALLY(received.contains(R"("id":5)"));
    EXPECT_THAT(received.toStdString(), HasSubstr(R"({"error":{"code":"failed")"));
    EXPECT_THAT(test::logText().toStdString(),
                HasSubstr(R"(Dropped the message "sendMottick": longer than 65536 bytes)"));
}

TEST_F(ExtensionPeerTest, TheLongestHonestMessagesArriveAndALongerAnswerFailsItsCall)
{
    // As text, the report is full of escaped quotes, none of which ends its string; and its method, which
    // another peer may well write last, is found after them.
    QString text;
    EXPECT_CALL(host, sendDownloadedFileReportAsData).WillOnce([&](const QString& json) { text = json; });
    const auto escaped = [](QByteArray json) { return json.replace('\\', R"(\\)").replace('"', R"(\")"); };
    const QByteArray file = QByteArray(kFile).replace("Banner artwork, final", R"(Banner \"final\")");
    constexpr qint64 kFilesAsText = 45'000;
    const QByteArray head = R"({"params":[")" + escaped(R"({"collaboDrive":[],"messageRoom":[],"myDrive":[)");
    const QByteArray tail = escaped(file) + R"(]}"],"method":"sendDownloadedFileReportAsData"})" + '\n';
    send({head, escaped(file + ','), kFilesAsText - 1, tail});
    ASSERT_EVENTUALLY(!text.isEmpty());
    const DownloadedFilesReport report = fromJson<DownloadedFilesReport>(text.toUtf8());
    EXPECT_EQ(report.myDrive.size(), kFilesAsText);
    EXPECT_EQ(report.myDrive.last().name, R"(Banner "final".png)");

    FileProviderProtocol& service = client.serviceInterface();
    answers = Line{R"({"collaboDrive":[],"messageRoom":[],"myDrive":[)", kFiles, kReportBound / kFiles.size(),
                   kFile + "]}}\n"};
    EXPECT_EQ(test::thrownBy<DriveError>(service.getAllDownloadedFiles()).code, DriveError::Code::failed);
    EXPECT_THAT(test::logText().toStdString(),
                HasSubstr("Dropped the answer to getAllDownloadedFiles: longer than 8388608 bytes"));

    // As many files as the downloads window is made to show quickly.
    constexpr qint64 kHonestFiles = 50'000;
    answers->count = kHonestFiles - 1;
    EXPECT_EQ(test::run(service.getAllDownloadedFiles()).myDrive.size(), kHonestFiles);
}

} // namespace
} // namespace vantorel::test
