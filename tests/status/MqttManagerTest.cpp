#include "status/MqttManager.h"

#include "Common/Deployment.h"
#include "Common/Device.h"
#include "Sandbox/broker/Broker.h"
#include "support/VantorelError.h"
#include "tests/status/Push.h"
#include "tests/support/Testing.h"
#include "tests/support/TlsListener.h"

#include <QFile>
#include <QSslServer>
#include <QSslSocket>

namespace vantorel {
namespace {

using testing::HasSubstr;

const QStringList kGeneralTopics{"u1", "d1", "quenlorn.mac.did.d1", "41"};

struct MqttManagerTest : testing::Test, NotificationHandlerProtocol {
    MqttManagerTest()
    {
        Scheduler::shared().freeze();
        Deployment::setCurrent(
            {.extraCa = certificates.authority, .push = QString("localhost:%1").arg(broker.port())});
        SSOLogin::shared().loginInfo.set(test::annsLogin());
        broker.client().allow("oblen.r1.u1", "first");
        manager.connectionHandler = [this] { ++connections; };
    }

    void postNotificationByMessageAction(const SyncMessage&) override {}

    void open() { tasks.launch(consume(manager.connectToStream(test::annsLogin()))); }

    Task<> consume(Stream<ServerMessage> stream)
    {
        try {
            while (const auto message = co_await stream.next()) {
                if (const auto* const sync = std::get_if<SyncMessage>(&*message))
                    messages.append(*sync);
            }
            endings.append("normally");
        } catch (const Error& error) {
            endings.append(describe(error));
        }
    }

    static qsizetype losses() { return test::logText().count("MQTT did disconnect"); }
    static qsizetype retries() { return test::logText().count("Retrying (attempt "); }

    /// Moves time on a second at a time until the next retry.
    static Duration timeToNextRetry()
    {
        const qsizetype before = retries();
        const Duration start = Scheduler::shared().now();
        while (retries() == before && Scheduler::shared().now() - start < 10min)
            Scheduler::shared().advance(1s);
        return Scheduler::shared().now() - start;
    }

    QTemporaryDir folder;
    sandbox::Certificates certificates = sandbox::certificatesIn(folder.filePath("tls"));
    sandbox::Broker broker{folder.filePath("broker"), certificates};
    MqttManager manager{*this};
    int connections = 0;
    QList<SyncMessage> messages;
    QStringList endings;
    TaskScope tasks;
};

TEST_F(MqttManagerTest, ConnectsAsTheLoginAndFollowsTheExtensionsTopics)
{
    broker.start();
    manager.subscribe({"my.ann", "my.ann", "dropped.ann"}, VantorelType::myDrive);
    manager.unsubscribe({"dropped.ann", "unknown.ann"});
    open();
    ASSERT_EVENTUALLY(broker.subscriptions() == kGeneralTopics + QStringList{"my.ann"});
    const QString identity =
        "driveMacSync-" + Device::clientKey() + ':' + Device::ipAddress().value_or("0.0.0.0");
    EXPECT_THAT(broker.log().toStdString(),
                HasSubstr(identity.toStdString() + " (p2, c1, k80, u'oblen.r1.u1')"));

    manager.subscribe({"my.ann", "shared.ann"}, VantorelType::sharedFolder);
    ASSERT_EVENTUALLY(broker.subscriptions() == kGeneralTopics + QStringList{"my.ann", "shared.ann"});
    manager.unsubscribe({"my.ann"});
    ASSERT_EVENTUALLY(broker.subscriptions() == kGeneralTopics + QStringList{"shared.ann"});

    try {
        open();
        ADD_FAILURE() << "Connected twice";
    } catch (const MqttError& error) {
        EXPECT_EQ(error.kind, MqttError::Kind::alreadyConnected);
        EXPECT_EQ(error.host + ' ' + error.user, "localhost oblen.r1.u1");
    }

    manager.disconnect();
    ASSERT_EVENTUALLY(broker.subscriptions().isEmpty() && !endings.isEmpty());
    EXPECT_EQ(endings, QStringList{"normally"});
    EXPECT_EQ(connections, 1);
    EXPECT_EQ(retries(), 0);
    EXPECT_FALSE(test::logText().contains("first"));
}

TEST_F(MqttManagerTest, TheExtensionGetsOnlyTheUsersOwnTopics)
{
    broker.start();
    open();
    ASSERT_EVENTUALLY(broker.subscriptions() == kGeneralTopics);
    manager.subscribe({"#", "$SYS/#", "+", "shared.+", "shared.#", "shared.ann/#", "shared.bob",
                       "shared.ann.bob", "ann", "u2", ".ann", "a b.ann", QString("shared.ann") + QChar(0),
                       "last.ann"},
                      VantorelType::sharedFolder);
    ASSERT_EVENTUALLY(broker.subscriptions().contains("last.ann"));
    EXPECT_EQ(broker.subscriptions(), kGeneralTopics + QStringList{"last.ann"});
    EXPECT_EQ(test::logText().count("refused, not this user's"), 1);
}

TEST_F(MqttManagerTest, ALoginThatCannotNameItselfIsRefused)
{
    for (const LoginInfo& login : {LoginInfo{.cookies = {"OBLEN_RE_LOC=r1"}}, LoginInfo{.userKey = "u1"},
                                   LoginInfo{.userKey = "u1", .cookies = {"NEO_SES=first"}}})
        EXPECT_THROW(manager.connectToStream(login), VantorelError);
}

TEST_F(MqttManagerTest, BadPayloadsAreLoggedBrieflyAndTheNextMessageArrives)
{
    broker.start();
    open();
    ASSERT_EVENTUALLY(broker.subscriptions() == kGeneralTopics);

    SyncMessage huge = test::invitation();
    huge.ownerId = QString(3'000'000, 'x');
    const QByteArrayList payloads{"",
                                  "\xff\xfe",
                                  "[]",
                                  R"({"action": 7})",
                                  QByteArray(500'000, '['),
                                  R"({"ownerId": "u2", "action": ")" + QByteArray(500'000, 'y') + "\"}",
                                  toJson(huge),
                                  toJson(test::invitation()).replace("\"u2\"", R"("u\a2")"),
                                  toJson(test::invitation()).replace("\"u2\"", "\"u\x01\"")};
    for (const QByteArray& payload : payloads)
        broker.client().publish("u1", payload);
    broker.client().publish("41", toJson(test::invitation()));

    ASSERT_EVENTUALLY(!messages.isEmpty());
    EXPECT_EQ(messages.first().topic, "41");
    EXPECT_EQ(messages.first().ownerId, "u2");
    EXPECT_EQ(test::logText().count("Could not decode sync message: "), payloads.size() - 1);
    EXPECT_LT(test::logText().size(), 10'000);
    EXPECT_FALSE(test::logText().contains('\x01'));
    EXPECT_EQ(connections, 1);
}

TEST_F(MqttManagerTest, ABurstThatIsNotReadInTimeIsCutShortButAKickoutGetsThrough)
{
    broker.start();
    Stream<ServerMessage> stream = manager.connectToStream(test::annsLogin());
    ASSERT_EVENTUALLY(broker.subscriptions() == kGeneralTopics);
    const int sent = MqttManager::kMaxWaitingMessages + 50;
    for (int index = 0; index < sent; ++index)
        broker.client().publish("u1", toJson(test::invitation()));
    broker.client().publish("u1", toJson(SyncMessage{.action = MqttMessageActionType::kickout}));
    // Only the kick-out may wait beyond the limit, so the whole burst has come in once one more waits.
    ASSERT_EVENTUALLY(stream.continuation().buffered() > MqttManager::kMaxWaitingMessages);
    EXPECT_EQ(test::logText().count("256 push messages wait to be handled: more are dropped"), 1);

    tasks.launch(consume(std::move(stream)));
    ASSERT_EVENTUALLY(!messages.isEmpty() && messages.last().action == MqttMessageActionType::kickout);
    EXPECT_GE(messages.size(), MqttManager::kMaxWaitingMessages - 1);
    EXPECT_LT(messages.size(), sent);
}

TEST_F(MqttManagerTest, ComesBackWithTheRenewedCookieAndAFreshCountOfRetriesOnceItLasted)
{
    broker.start();
    open();
    manager.subscribe({"folder.ann"}, VantorelType::sharedFolder);
    ASSERT_EVENTUALLY(connections == 1);

    broker.client().revoke("oblen.r1.u1", "first");
    broker.client().allow("oblen.r1.u1", "second");
    SSOLogin::shared().loginInfo.set(test::annsLogin("second"));
    // Two retries each time: four in all, one more than would be made without a lasting connection between.
    for (const int outage : {1, 2}) {
        Scheduler::shared().advance(80s);
        broker.kill();
        ASSERT_EVENTUALLY(losses() == outage * 2 - 1);
        Scheduler::shared().advance(5s);
        ASSERT_EVENTUALLY(losses() == outage * 2);
        broker.start();
        Scheduler::shared().advance(90s);
        ASSERT_EVENTUALLY(connections == outage + 1 && broker.subscriptions() == kGeneralTopics);
    }
    broker.client().publish("u1", toJson(test::invitation()));
    ASSERT_EVENTUALLY(messages.size() == 1);
    EXPECT_TRUE(endings.isEmpty());
}

struct GivingUpTest : MqttManagerTest, testing::WithParamInterface<std::string_view> {};

TEST_P(GivingUpTest, AfterARetryWithinSecondsAndTwoAMinuteOrSoApart)
{
    if (GetParam() == "RefusedPassword") {
        broker.client().revoke("oblen.r1.u1", "first");
        broker.start();
    }
    open();
    if (GetParam() == "ConnectFailsAtOnce")
        QFile::remove(certificates.authority);
    if (GetParam() == "RenewedWithoutLocation")
        SSOLogin::shared().loginInfo.set(LoginInfo{.userKey = "u1", .cookies = {"NEO_SES=second"}});
    if (GetParam() == "UntrustedBroker") {
        Deployment::setCurrent({.push = Deployment::current().push});
        // The first attempt finds no broker; the retries find one that they cannot trust.
        ASSERT_EVENTUALLY(losses() == 1);
        broker.start();
    }

    ASSERT_EVENTUALLY(losses() == 1);
    EXPECT_LE(timeToNextRetry(), 5s);
    for (const int attempt : {1, 2}) {
        ASSERT_EVENTUALLY(losses() == attempt + 1);
        EXPECT_TRUE(endings.isEmpty());
        const Duration wait = timeToNextRetry();
        EXPECT_GE(wait, 60s);
        EXPECT_LE(wait, 90s);
    }
    ASSERT_EVENTUALLY(!endings.isEmpty());
    EXPECT_EQ(endings, QStringList{GetParam() == "UntrustedBroker" ? "The broker's certificate was refused"
                                                                   : "maxRetriesExceeded"});
    Scheduler::shared().advance(1h);
    EXPECT_EQ(retries(), 3);
    EXPECT_EQ(test::logText().contains("parameterIncorrect"), GetParam() == "RenewedWithoutLocation");
}

INSTANTIATE_TEST_SUITE_P(, GivingUpTest,
                         testing::Values("BrokerDown", "RefusedPassword", "ConnectFailsAtOnce",
                                         "RenewedWithoutLocation", "UntrustedBroker"),
                         [](const auto& cause) { return std::string(cause.param); });

TEST_F(MqttManagerTest, NothingIsRetriedAfterADisconnectOrASignOut)
{
    open();
    ASSERT_EVENTUALLY(losses() == 1);
    Scheduler::shared().advance(5s);
    ASSERT_EVENTUALLY(losses() == 2);
    manager.disconnect();
    Scheduler::shared().advance(1h);
    EXPECT_EQ(endings, QStringList{"normally"});

    open();
    SSOLogin::shared().loginInfo.set(std::nullopt);
    ASSERT_EVENTUALLY(endings.size() == 2);
    EXPECT_NE(endings.last(), "normally");
    EXPECT_EQ(retries(), 1);
}

} // namespace
} // namespace vantorel

namespace vantorel {
namespace {

/// Accepts each connection with a CONNACK and breaks it at once, as a balancer in front of a broken broker
/// might.
struct DroppingBroker {
    explicit DroppingBroker(const sandbox::Certificates& certificates)
    {
        test::listenWithTls(server, certificates);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [this] {
            auto* const peer = qobject_cast<QSslSocket*>(server.nextPendingConnection());
            QObject::connect(peer, &QSslSocket::readyRead, peer, [this, peer] {
                if (!peer->readAll().startsWith('\x10'))
                    return;
                peer->write(QByteArray("\x20\x02\x00\x00", 4));
                peer->disconnectFromHost();
                ++accepted;
            });
        });
    }

    QSslServer server;
    int accepted = 0;
};

TEST_F(MqttManagerTest, ABrokerThatBreaksEachConnectionItAcceptsIsTriedThreeTimesMoreAndNoMore)
{
    DroppingBroker dropping(certificates);
    Deployment::setCurrent({.extraCa = certificates.authority,
                            .push = QString("localhost:%1").arg(dropping.server.serverPort())});
    open();
    const Duration start = Scheduler::shared().now();
    while (Scheduler::shared().now() - start < 30min) {
        // Time stands still until every attempt so far has ended.
        ASSERT_EVENTUALLY(losses() == retries() + 1);
        Scheduler::shared().advance(5s);
    }
    ASSERT_EVENTUALLY(!endings.isEmpty());
    EXPECT_EQ(dropping.accepted, 4);
    EXPECT_EQ(connections, 4);
    EXPECT_EQ(endings, QStringList{"maxRetriesExceeded"});
}

} // namespace
} // namespace vantorel
