#include "Platform/mqtt/MqttConnection.h"

#include "Platform/system/Error.h"
#include "Sandbox/broker/Broker.h"
#include "tests/support/Authorities.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <netinet/in.h>
#include <openssl/crypto.h>
#include <poll.h>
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
        messages.append(topic + '=' + payload);
    }
    void didSubscribeTopics(const QStringList& acknowledged, const QStringList&) override
    {
        topics += acknowledged;
    }
    void didDisconnect(const QString& reason) override { disconnects.append(reason); }
    void didRefuseCertificate() override { ++refusedCertificates; }

    std::vector<int> acks;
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

TEST_F(MqttConnectionTest, TrustsTheSystemsAuthoritiesWithAndWithoutAnExtraOne)
{
    // A system keeps its authorities in a folder where each is looked up by name, or else in a file.
    const QString named = folder.filePath("named");
    const QString unnamed = folder.filePath("unnamed");
    ASSERT_TRUE(QDir().mkpath(named) && QDir().mkpath(unnamed));
    test::fileForLookup(certificates.authority, named);
    const std::vector<std::tuple<const char*, QString, QString>> keepings{
        {"looked up in a folder", named, {}},
        {"in a file, with no folder to look in", unnamed, certificates.authority},
    };
    for (const auto& [keeping, folderOfThem, fileOfThem] : keepings) {
        qputenv("SSL_CERT_DIR", folderOfThem.toUtf8());
        qputenv("SSL_CERT_FILE", fileOfThem.toUtf8());
        for (const QString& extraCa :
             {QString(), sandbox::certificatesIn(folder.filePath("other")).authority}) {
            SCOPED_TRACE(keeping + (" " + extraCa).toStdString());
            Recorder recorder;
            options.extraCa = extraCa;
            const MqttConnection connection(options, recorder);
            ASSERT_EVENTUALLY(connection.isConnected() || !recorder.disconnects.isEmpty());
            EXPECT_THAT(recorder.disconnects, IsEmpty());
        }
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

/// The broker's end of the one connection that the quitting process holds.
int s_lateBroker = -1;

bool waitToRead(int socket, std::chrono::milliseconds limit)
{
    pollfd ready{.fd = socket, .events = POLLIN};
    return poll(&ready, 1, int(limit.count())) == 1;
}

/// The last exit handler to run: the broker answers the handshake only now, when all that the process tears
/// down at exit is gone, and waits for the push thread to take the answer in and turn it down.
void answerTheHandshakeLate()
{
    // The thread has yet to finish its handshake, and needs the TLS library for that.
    if (OPENSSL_init_crypto(0, nullptr) != 1)
        _exit(2);
    char buffer[4096];
    while (waitToRead(s_lateBroker, 0ms) && read(s_lateBroker, buffer, sizeof buffer) > 0) {
    }
    const QByteArray notTls = "HTTP/1.1 400 Bad Request\r\n\r\n";
    if (write(s_lateBroker, notTls.constData(), notTls.size()) != notTls.size())
        _exit(3);
    // The refused handshake ends in an alert from the thread, or in the connection's end.
    if (!waitToRead(s_lateBroker, 20s))
        _exit(4);
}

/// Ends the process while its push thread waits inside the TLS handshake for a broker that has said nothing.
[[noreturn]] void quitDuringTheHandshake()
{
    std::atexit(answerTheHandshakeLate);
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0
        || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        _exit(5);

    static Recorder heard;
    // Whoever owns the connection at quit, its thread may outlive it, so here it is never destroyed at all.
    static const auto* const connection = new MqttConnection(
        {.host = "127.0.0.1", .port = ntohs(address.sin_port), .clientId = "desk", .username = "ann"}, heard);
    std::ignore = connection;
    s_lateBroker = accept(listener, nullptr, nullptr);
    if (s_lateBroker < 0 || !waitToRead(s_lateBroker, 20s))
        _exit(6);
    std::exit(0);
}

TEST(MqttConnectionQuitTest, AThreadInTheHandshakeOutlivesTheProcessSafely)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitDuringTheHandshake(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vantorel
