#include "Common/RpcChannel.h"

#include "Common/DriveError.h"
#include "Common/ExtensionLink.h"
#include "tests/support/Testing.h"

#include <QLocalServer>
#include <QLocalSocket>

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

    static auto failsWith(DriveError::Code code)
    {
        return Throws<DriveError>(Field(&DriveError::code, code));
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
    wire->write("nonsense\n[]\n{\"id\":99}\n{\"method\":\"note\",\"params\":[1]}\n{\"method\":7}\n");
    EXPECT_THAT([&] { run(caller.call("unheardOf")); }, failsWith(DriveError::Code::failed));
    EXPECT_EQ(run(caller.call<qsizetype>("length", QString("abc"))), 3);
    EXPECT_TRUE(peer.notes.isEmpty());
    EXPECT_THAT(logText().toStdString(), HasSubstr("Dropped the message \"note\""));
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
