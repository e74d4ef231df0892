#pragma once

#include "Common/FileProviderProtocol.h"
#include "Common/HostAppProtocol.h"
#include "Platform/mqtt/MqttConnection.h"
#include "Platform/system/Scheduler.h"
#include "Platform/system/Stream.h"
#include "QXLogin/LoginInfo.h"
#include "status/MqttError.h"
#include "status/NotificationHandlerProtocol.h"
#include "status/ServerMessage.h"

#include <set>

namespace vantorel {

/// The push channel of one sign-in: keeps the connection to the broker, and acts on its messages.
class MqttManager : private MqttConnection::Delegate {
public:
    /// `handler` outlives this.
    explicit MqttManager(NotificationHandlerProtocol& handler);
    ~MqttManager() override;

    /// Runs each time the broker accepts a connection. It has then forgotten the extension's topics.
    std::function<void()> connectionHandler;
    std::function<void(const SyncMessage&)> publicGroupUpdateBlock;
    std::function<void()> autoLoginDisabledBlock;

    /// Starts to connect. A lost connection is tried again within seconds, and twice more a minute or so
    /// apart; then the stream throws `maxRetriesExceeded`. The count starts afresh once a connection has
    /// lasted a keep-alive.
    /// Throws `VantorelError` for a login that cannot name itself to the broker, or else `MqttError`.
    Stream<ServerMessage> connectToStream(const LoginInfo& login);

    /// Ends the stream normally.
    void disconnect();

    /// The extension's topics. Those asked for while the connection is being made wait for it.
    void subscribe(const QStringList& topics, VantorelType driveType);
    void unsubscribe(const QStringList& topics);

    /// Acts on an element of the stream, without waiting for the extension. `service` is null if that
    /// cannot be reached. A kick-out calls `host.logoutSession()`, which may destroy this manager; `host`
    /// must live on, for the alert that follows.
    /// So that a flood cannot pile up in memory in front of a slow extension, any other message is dropped
    /// while `kMaxWaitingMessages` wait for it; and so too on arrival while as many wait in the stream.
    void handle(const ServerMessage& message, FileProviderProtocol* service, HostAppProtocol& host);

    /// `sharedFolder`, `myDrive`, or `unknown` for a message that is neither ours nor addressed to anyone.
    static VantorelType driveType(const SyncMessage& message);

    static constexpr int kMaxWaitingMessages = 256;

private:
    void didConnectAck(int code) override;
    void didReceiveMessage(const QString& topic, const QByteArray& payload) override;
    void didSubscribeTopics(const QStringList& acknowledged, const QStringList& failed) override;
    void didDisconnect(const QString& reason) override;
    void didRefuseCertificate() override { m_wasCertificateRefused = true; }

    bool isConnected() const { return m_connection && m_connection->isConnected(); }
    void connect();
    void retry();
    void stopRetry(const QString& reason);
    void finishStream(const std::exception_ptr& error = nullptr);

    Task<> dispatch(SyncMessage message, FileProviderProtocol* service, HostAppProtocol* host);
    Task<> dispatchInTurn(SyncMessage message, FileProviderProtocol* service, HostAppProtocol* host);
    void handleAutoLoginChange(const SyncMessage& message);

    NotificationHandlerProtocol& m_handler;
    const QString m_clientId;
    LoginInfo m_login;
    std::set<QString> m_topics;
    Stream<ServerMessage>::Continuation m_events;
    int m_retryAttemptCount = 0;
    /// By the last connection that failed.
    bool m_wasCertificateRefused = false;
    Timer m_retryTimer;
    /// From the broker's acceptance to the moment when the connection counts as lasting.
    Timer m_lasting;
    std::unique_ptr<MqttConnection> m_connection;
    int m_waitingMessages = 0;
    /// Since the extension last fell behind.
    qint64 m_droppedMessages = 0;
    /// Since the stream last filled up.
    qint64 m_droppedOnArrival = 0;
    /// Last, so that the dispatches that it ends still find the counts.
    TaskScope m_dispatches;
};

} // namespace vantorel
