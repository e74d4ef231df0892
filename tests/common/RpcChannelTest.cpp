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
            std::nullopt);
        callee->attach(std::move(accepted));
    }

    QLocalServer listener;
    QLocalSocket* wire = nullptr;
    Peer peer;
    RpcChannel caller{{}, 1min};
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

TEST_F(RpcChannelTest, CarriesCallsInOrderWhateverTheirSize)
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

} // namespace
} // namespace vantorel::test
