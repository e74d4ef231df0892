#include "Common/SyncMessage.h"
#include "Platform/mqtt/MqttConnection.h"
#include "Sandbox/tls/Authority.h"
#include "tests/sandbox/SandboxTest.h"

namespace vantorel::test {
namespace {

/// A device of the first account at the broker.
struct Listener : MqttConnection::Delegate {
    Listener(const Sandbox& place, const QString& cookie)
        : userKey(place.account().userKey)
        , connection({.host = "localhost",
                      .port = place.manifest().brokerPort,
                      .extraCa = Deployment::current().extraCa,
                      .clientId = cookie.right(8),
                      .username = QString("oblen.%1.%2").arg(sandbox::kLocation, userKey),
                      .password = cookie.section('=', 1)},
                     *this)
    {}

    void didConnectAck(int) override { connection.subscribe({userKey}); }
    void didSubscribeTopics(const QStringList&, const QStringList&) override { isSubscribed = true; }
    void didReceiveMessage(const QString&, const QByteArray& payload) override
    {
        message = fromJson<SyncMessage>(payload);
    }
    void didDisconnect(const QString&) override { isGone = true; }

    QString userKey;
    bool isSubscribed = false;
    bool isGone = false;
    std::optional<SyncMessage> message;
    MqttConnection connection;
};

using Push = SandboxTest;

TEST_F(Push, ReachesEachLiveSessionOfTheUserAndNoOther)
{
    const QString stranger = signIn(1);
    const QString laptopCookie = signIn(0, "laptop");
    const QString desktopCookie = signIn(0, "desktop");
    sandbox.run({"kill", "broker"});
    sandbox.run({"start", "broker"});
    Listener laptop(sandbox, laptopCookie);
    // Alone at first, so that it is the first of the subscriptions, which the broker lists oldest first.
    ASSERT_EVENTUALLY(laptop.isSubscribed);
    Listener desktop(sandbox, desktopCookie);
    Listener intruder(sandbox, stranger);
    ASSERT_EVENTUALLY(desktop.isSubscribed && intruder.isGone);
    EXPECT_EQ(sandbox.run({"subscriptions"}), laptop.userKey + '\n' + desktop.userKey);

    EXPECT_EQ(statusOf("/v1/addon-clients/kick-out", desktopCookie, QJsonObject{{"clientKey", "laptop"}}),
              200);
    ASSERT_EVENTUALLY(laptop.message);
    EXPECT_EQ(laptop.message->action, MqttMessageActionType::kickout);
    EXPECT_EQ(laptop.message->clientKey, "laptop");

    Listener again(sandbox, laptopCookie);
    ASSERT_EVENTUALLY(again.isGone);
    EXPECT_FALSE(again.isSubscribed);
}

} // namespace
} // namespace vantorel::test
