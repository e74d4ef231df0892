#include "Platform/mqtt/MqttConnection.h"

#include "Platform/system/Error.h"
#include "Platform/system/Scheduler.h"
#include "Sandbox/broker/Broker.h"
#include "tests/support/Authorities.h"
#include "tests/support/Testing.h"
#include "tests/support/TlsListener.h"

#include <QDir>
#include <QProcess>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace vantorel {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

struct Recorder : MqttConnection::Delegate {
    void didConnectAck(int code) override { acks.push_back(code); }
    void didReceiveMessage(const QString& topic, const QByteArray& payload) override
    {
        // A flood is counted, not kept.
        if (++messageCount <= 1000)
            messages.append(topic + '=' + payload);
    }
    void didSubscribeTopics(const QStringList& acknowledged, const QStringList&) override
    {
        topics += acknowledged;
    }
    void didDisconnect(const QString& reason) override { disconnects.append(reason); }
    void didRefuseCertificate() override { ++refusedCertificates; }

    std::vector<int> acks;
    qint64 messageCount = 0;
    QStringList messages;
    QStringList topics;
    QStringList disconnects;
    int refusedCertificates = 0;
};

struct MqttConnectionTest : testing::Test {
    MqttConnectionTest()
    {
        broker.client().allow("ann", "secret");
        broker.start();
    }

    QTemporaryDir folder;
    sandbox::Certificates certificates = sandbox::certificatesIn(folder.filePath("tls"));
    sandbox::Broker broker{folder.filePath("broker"), certificates};
    MqttConnection::Options options{.host = "localhost",
                                    .port = broker.port(),
                                    .extraCa = certificates.authority,
                                    .clientId = "desk",
                                    .username = "ann",
                                    .password = "secret"};
    Recorder heard;
};

/// The processor time, in clock ticks, and the wake-ups of every thread but the main one.
std::pair<int, int> workerActivity()
{
    std::pair<int, int> total;
    for (const QString& id : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (id.toInt() == getpid())
            continue;
        const QByteArray times = test::readFile("/proc/self/task/" + id + "/stat");
        const QByteArrayList fields = times.sliced(times.lastIndexOf(')') + 2).split(' ');
        total.first += fields.value(11).toInt() + fields.value(12).toInt();
        for (const QByteArray& line : test::readFile("/proc/self/task/" + id + "/status").split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches"))
                total.second += line.split('\t').last().toInt();
        }
    }
    return total;
}

/// Nothing can be waited for where the point is that nothing happens.
void expectWorkersAsleep()
{
    const auto before = workerActivity();
    std::ignore = test::waitFor([] { return false; }, 3500ms);
    const auto after = workerActivity();
    EXPECT_LE(after.first - before.first, 10);
    EXPECT_LE(after.second - before.second, 2);
}

TEST_F(MqttConnectionTest, DeliversWhatIsSubscribedAndFitsThenTakesItsLeave)
{
    options.payloadLimit = 8;
    std::optional<MqttConnection> connection(std::in_place, options, heard);
    ASSERT_EVENTUALLY(connection->isConnected());

    connection->subscribe({"a", "", "bad#filter", QString("nul") + QChar(0), "b"});
    ASSERT_EVENTUALLY(heard.topics == QStringList{"a", "b"});
    connection->unsubscribe({"b"});
    ASSERT_EVENTUALLY(broker.subscriptions() == QStringList{"a"});

    broker.client().publish("b", "unwanted");
    broker.client().publish("a", "123456789");
    broker.client().publish("a", "");
    broker.client().publish("a", "12345678");
    ASSERT_EVENTUALLY(heard.messages.size() >= 2);
    EXPECT_THAT(heard.messages, ElementsAre("a=", "a=12345678"));

    connection.reset();
    ASSERT_EVENTUALLY(broker.log().contains("Client desk disconnected."));
    test::settle();
    EXPECT_THAT(heard.disconnects, IsEmpty());
}

TEST_F(MqttConnectionTest, SleepsWhileIdleAndReportsALostBroker)
{
    const MqttConnection connection(options, heard);
    ASSERT_EVENTUALLY(connection.isConnected());
    expectWorkersAsleep();

    broker.kill();
    ASSERT_EVENTUALLY(heard.disconnects.size() == 1);
    EXPECT_FALSE(connection.isConnected());
}

TEST_F(MqttConnectionTest, AProgramThatWeStartDoesNotInheritTheConnection)
{
    const auto inheritedConnections = [] {
        QProcess child;
        child.start("sh",
                    {"-c", "for socket in $(readlink /proc/$$/fd/* | tr -d '[]' | sed -n 's/^socket://p');"
                           "do grep -w $socket /proc/net/tcp /proc/net/tcp6; done | wc -l"});
        EXPECT_TRUE(child.waitForFinished());
        return child.readAll().trimmed().toInt();
    };
    const int before = inheritedConnections();
    const MqttConnection connection(options, heard);
    ASSERT_EVENTUALLY(connection.isConnected());
    EXPECT_EQ(inheritedConnections(), before);
}

struct OwnMounts {
    const bool hasOwnMounts = test::enterOwnMounts();
};

/// In a mount namespace of the test's own, the folder where the system's authorities are looked up holds only
/// the broker's.
struct SystemAuthorityTest : OwnMounts, MqttConnectionTest {
    void SetUp() override
    {
        if (!hasOwnMounts)
            GTEST_SKIP() << "This system does not allow a mount namespace";
        test::trustAsTheSystemsOnly(certificates.authority, systemFolder.path());
    }

    const QTemporaryDir systemFolder;
};

TEST_F(SystemAuthorityTest, IsTrustedWithAndWithoutAnExtraOne)
{
    for (const QString& extraCa : {QString(), sandbox::certificatesIn(folder.filePath("other")).authority}) {
        SCOPED_TRACE(extraCa.toStdString());
        Recorder recorder;
        options.extraCa = extraCa;
        const MqttConnection connection(options, recorder);
        ASSERT_EVENTUALLY(connection.isConnected() || !recorder.disconnects.isEmpty());
        EXPECT_THAT(recorder.disconnects, IsEmpty());
    }
}

TEST_F(MqttConnectionTest, NeverShowsThePasswordToAnUnprovenBroker)
{
    const auto elsewhere = sandbox::certificatesIn(folder.filePath("other"), {"elsewhere.example"});
    sandbox::Broker impostor(folder.filePath("impostor"), elsewhere);
    impostor.client().allow("ann", "secret");
    impostor.start();

    const std::vector<std::tuple<const char*, int, QString>> cases{
        {"no extra authority", broker.port(), {}},
        {"another authority", broker.port(), elsewhere.authority},
        {"another host's certificate", impostor.port(), elsewhere.authority},
    };
    for (const auto& [name, port, extraCa] : cases) {
        SCOPED_TRACE(name);
        Recorder recorder;
        options.port = port;
        options.extraCa = extraCa;
        const MqttConnection connection(options, recorder);
        ASSERT_EVENTUALLY(!recorder.disconnects.isEmpty() || !recorder.acks.empty());
        EXPECT_THAT(recorder.acks, IsEmpty());
        EXPECT_EQ(recorder.refusedCertificates, 1);
    }
    EXPECT_FALSE((broker.log() + impostor.log()).contains("ann"));
}

TEST_F(MqttConnectionTest, ReportsARefusedPasswordAndABrokerThatIsDown)
{
    options.password = "wrong";
    const MqttConnection refused(options, heard);
    ASSERT_EVENTUALLY(heard.disconnects.size() == 1);
    EXPECT_THAT(heard.acks, ElementsAre(5));

    broker.kill();
    const MqttConnection unanswered(options, heard);
    ASSERT_EVENTUALLY(heard.disconnects.size() == 2);
    EXPECT_EQ(heard.refusedCertificates, 0);

    options.extraCa = folder.filePath("missing.pem");
    EXPECT_THROW(MqttConnection(options, heard), Error);
}

TEST_F(MqttConnectionTest, ReportsABrokerThatDiesDuringTheHandshake)
{
    QTcpServer dying;
    ASSERT_TRUE(dying.listen(QHostAddress::LocalHost));
    options.port = dying.serverPort();
    options.keepAlive = 600s;

    const MqttConnection connection(options, heard);
    ASSERT_EVENTUALLY(dying.hasPendingConnections());
    QTcpSocket* const peer = dying.nextPendingConnection();
    ASSERT_EVENTUALLY(peer->bytesAvailable() > 0);
    const linger reset{.l_onoff = 1, .l_linger = 0};
    setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    peer->abort();
    ASSERT_EVENTUALLY(heard.disconnects.size() == 1);
}

TEST_F(MqttConnectionTest, ASilentBrokerIsLeftAtOnceOrGivenUpAfterTheKeepAlive)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    options.port = silent.serverPort();

    std::optional<MqttConnection> connection(std::in_place, options, heard);
    ASSERT_EVENTUALLY(silent.hasPendingConnections());
    QTcpSocket* const peer = silent.nextPendingConnection();
    ASSERT_EVENTUALLY(peer->bytesAvailable() > 0);
    connection.reset();
    ASSERT_EVENTUALLY(peer->state() == QAbstractSocket::UnconnectedState);

    options.keepAlive = 5s;
    connection.emplace(options, heard);
    ASSERT_EVENTUALLY(silent.hasPendingConnections());
    QTcpSocket* const second = silent.nextPendingConnection();
    ASSERT_EVENTUALLY(second->bytesAvailable() > 0);
    expectWorkersAsleep();
    ASSERT_EVENTUALLY(heard.disconnects.size() == 1);
}

/// The fixed header of a packet whose body is `length` bytes long.
QByteArray header(quint8 first, qint64 length)
{
    QByteArray bytes(1, char(first));
    do {
        bytes.append(char((length % 128) | (length >= 128 ? 0x80 : 0)));
        length /= 128;
    } while (length > 0);
    return bytes;
}

/// At QoS 1 when `id` is given.
QByteArray publishing(const QByteArray& topic, const QByteArray& payload, std::optional<quint16> id = {})
{
    QByteArray head = QByteArray(1, char(0)) + char(topic.size()) + topic;
    if (id)
        head += QByteArray(1, char(*id >> 8)) + char(*id & 0xff);
    return header(id ? 0x32 : 0x30, head.size() + payload.size()) + head + payload;
}

const QByteArray kAccepted("\x20\x02\x00\x00", 4);
const QByteArray kPingRequest("\xc0\x00", 2);

/// A broker of our own, over TLS on loopback, which takes one connection and says only what a test makes it.
struct ScriptedBroker {
    explicit ScriptedBroker(const sandbox::Certificates& certificates)
    {
        test::listenWithTls(server, certificates);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [this] {
            peer = qobject_cast<QSslSocket*>(server.nextPendingConnection());
            QObject::connect(peer, &QSslSocket::readyRead, [this] {
                if (!m_isDeaf)
                    received += peer->readAll();
            });
            QObject::connect(peer, &QSslSocket::encryptedBytesWritten, [this] { feed(); });
        });
    }

    bool hasBeenGreeted() const { return received.startsWith('\x10'); }

    /// Sends `head`, then `filler` `count` times over, no faster than the connection takes it, and then
    /// `tail`.
    void stream(const QByteArray& head, const QByteArray& filler, qint64 count, const QByteArray& tail)
    {
        peer->write(head);
        m_piece = filler.repeated(std::max<qsizetype>(1, (1 << 20) / filler.size()));
        m_filler = filler;
        m_unsent = count;
        m_tail = tail;
        feed();
    }

    /// From here on, what we are sent waits in the system's buffers, which are kept small.
    void stopReading()
    {
        m_isDeaf = true;
        peer->setReadBufferSize(1);
        const int size = 4096;
        setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }

    QSslServer server;
    QSslSocket* peer = nullptr;
    QByteArray received;

private:
    void feed()
    {
        while (peer->state() == QAbstractSocket::ConnectedState && m_unsent > 0
               && peer->bytesToWrite() + peer->encryptedBytesToWrite() < m_piece.size()) {
            const qint64 count = std::min<qint64>(m_unsent, m_piece.size() / m_filler.size());
            peer->write(m_piece.first(qsizetype(count * m_filler.size())));
            m_unsent -= count;
            if (m_unsent == 0)
                peer->write(m_tail);
        }
    }

    bool m_isDeaf = false;
    QByteArray m_filler;
    QByteArray m_piece;
    qint64 m_unsent = 0;
    QByteArray m_tail;
};

struct ScriptedBrokerTest : MqttConnectionTest {
    ScriptedBrokerTest() { options.port = scripted.server.serverPort(); }

    /// Connected, with the broker's answer to the greeting said.
    std::unique_ptr<MqttConnection> connectTo(const QByteArray& answer = kAccepted)
    {
        auto connection = std::make_unique<MqttConnection>(options, heard);
        EXPECT_TRUE(test::waitFor([&] { return scripted.hasBeenGreeted(); }));
        scripted.peer->write(answer);
        return connection;
    }

    ScriptedBroker scripted{certificates};
};

/// The warnings since the last call.
QStringList s_warnings;

TEST_F(ScriptedBrokerTest, SkipsAMessageTooLongToHoldAndTakesTheNext)
{
    const QtMessageHandler earlier =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                s_warnings.append(text);
        });
    const auto connection = connectTo();
    ASSERT_EVENTUALLY(connection->isConnected());
    test::resetPeakMemory();
    const qint64 before = test::peakMemory();

    constexpr qint64 kLength = 250'000'000;
    const QByteArray head = publishing("a", {}, 7);
    scripted.stream(header(0x32, head.size() - 2 + kLength) + head.sliced(2), "x", kLength,
                    publishing("a", "next"));
    ASSERT_TRUE(test::waitFor([&] { return !heard.messages.isEmpty(); }, 120s));
    EXPECT_THAT(heard.messages, ElementsAre("a=next"));
    EXPECT_THAT(heard.disconnects, IsEmpty());
    // Dropped or not, a message at QoS 1 is acknowledged, or the broker would send it again.
    ASSERT_EVENTUALLY(scripted.received.contains(QByteArray("\x40\x02\x00\x07", 4)));
    qInstallMessageHandler(earlier);
    EXPECT_EQ(s_warnings.filter("Dropped").join('\n'), "Dropped an MQTT message of 250000000 bytes");
    if (test::kFreedButKept == 0)
        EXPECT_LT(test::peakMemory() - before, 24 << 10) << "KiB, for the broker's end and ours";
}

TEST_F(ScriptedBrokerTest, GivesUpOnABrokerThatDoesNotAnswerWithinTheKeepAlive)
{
    Scheduler::shared().freeze();
    const std::vector<std::tuple<const char*, QByteArray, int>> silences{
        {"the greeting", {}, 0},
        {"a ping", kAccepted, 0},
        {"a ping, while it sends messages", kAccepted, 4},
    };
    for (const auto& [unanswered, answer, messages] : silences) {
        SCOPED_TRACE(unanswered);
        heard = {};
        scripted.received.clear();
        const auto connection = connectTo(answer);
        ASSERT_EVENTUALLY(connection->isConnected() == !answer.isEmpty());
        Scheduler::shared().advance(options.keepAlive);
        if (!answer.isEmpty()) {
            ASSERT_EVENTUALLY(scripted.received.endsWith(kPingRequest));
            test::settle();
            EXPECT_THAT(heard.disconnects, IsEmpty());
            for (int sent = 1; sent <= messages; ++sent) {
                scripted.peer->write(publishing("a", "busy"));
                ASSERT_EVENTUALLY(heard.messageCount == sent);
                Scheduler::shared().advance(options.keepAlive / messages);
            }
            if (messages == 0)
                Scheduler::shared().advance(options.keepAlive);
        }
        ASSERT_EVENTUALLY(heard.disconnects.size() == 1);
        EXPECT_FALSE(connection->isConnected());
    }
}

TEST_F(ScriptedBrokerTest, LeavesABrokerThatFloodsItAndNeverReads)
{
    const auto connection = connectTo();
    ASSERT_EVENTUALLY(connection->isConnected());
    scripted.stopReading();
    test::resetPeakMemory();
    const qint64 before = test::peakMemory();

    // Each asks for an acknowledgement; five million once took 22 MB, and the broker was never left.
    constexpr qint64 kFlood = 5'000'000;
    scripted.stream({}, publishing("a", {}, 7), kFlood, {});
    ASSERT_TRUE(test::waitFor([&] { return !heard.disconnects.isEmpty(); }, 120s));
    EXPECT_EQ(heard.disconnects, QStringList{"The broker has stopped reading"});
    EXPECT_LT(heard.messageCount, kFlood);
    if (test::kFreedButKept == 0)
        EXPECT_LT(test::peakMemory() - before, 24 << 10) << "KiB, for the broker's end and ours";
}

TEST_F(ScriptedBrokerTest, EndsTheConnectionOnAPacketThatBreaksTheProtocol)
{
    const std::vector<std::tuple<const char*, QByteArray, QByteArray>> cases{
        {"a remaining length of five bytes", kAccepted, QByteArray("\x30\xff\xff\xff\xff\x01", 6)},
        {"a message before the greeting's answer", publishing("a", "early"), {}},
        {"a message at QoS 2", kAccepted, QByteArray("\x34\x05\x00\x01\x61\x00\x01", 7)},
        {"a topic that is not UTF-8", kAccepted, publishing("\xc3\x28", "x")},
        {"a wildcard in a topic", kAccepted, publishing("a/#", "x")},
        {"an answer too long to hold", kAccepted, header(0x90, 2 << 20)},
        {"a request that only a client sends", kAccepted, QByteArray("\x82\x00", 2)},
        {"a second greeting's answer", kAccepted, kAccepted},
    };
    options.payloadLimit = 8;
    for (const auto& [name, answer, then] : cases) {
        SCOPED_TRACE(name);
        heard = {};
        scripted.received.clear();
        const auto connection = connectTo(answer);
        if (!then.isEmpty()) {
            ASSERT_EVENTUALLY(connection->isConnected());
            scripted.peer->write(then + publishing("a", "after"));
        }
        ASSERT_EVENTUALLY(heard.disconnects.size() == 1);
        EXPECT_THAT(heard.messages, IsEmpty());
        EXPECT_TRUE(heard.disconnects.front().contains("protocol"))
            << heard.disconnects.front().toStdString();
    }
}

} // namespace
} // namespace vantorel
