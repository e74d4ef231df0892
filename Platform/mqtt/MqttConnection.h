#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace vantorel {

/// One connection to an MQTT broker, with a clean session, over TLS whose certificate and host name are
/// verified. It lives on the event loop, nothing here ever waits for the network, and it is never made
/// again: to retry, make another.
class MqttConnection : public QObject {
public:
    struct Options {
        QString host;
        int port = 443;
        /// A PEM file of authorities to trust besides the system's; empty for none.
        QString extraCa;
        QString clientId;
        QString username;
        std::optional<QString> password;
        /// Also how long a broker may take to answer at all. At least five seconds.
        std::chrono::seconds keepAlive{60};
        /// In bytes. A longer message is logged and dropped, and never held in memory whole.
        int payloadLimit = 1 << 20;
    };

    /// Called from the event loop, and never once the connection is destroyed, which any call may do.
    class Delegate {
    public:
        virtual ~Delegate() = default;

        /// 0 accepts the connection; after any other code it is lost.
        virtual void didConnectAck(int code) = 0;
        virtual void didReceiveMessage(const QString& topic, const QByteArray& payload) = 0;
        virtual void didSubscribeTopics(const QStringList& acknowledged, const QStringList& failed) = 0;
        /// The last call, whether the connection was lost or could not be made.
        virtual void didDisconnect(const QString& reason) = 0;
        /// Called just before `didDisconnect` when the broker's certificate was the reason.
        virtual void didRefuseCertificate() {}
    };

    /// Starts to connect. Throws `Error` if the options cannot be used.
    MqttConnection(const Options& options, Delegate& delegate);
    /// Takes leave of a broker that accepted it, without waiting for the goodbye to be read.
    ~MqttConnection() override;

    bool isConnected() const { return m_isConnected; }

    /// At QoS 1. Both do nothing unless connected, and pass over what is not a topic filter.
    void subscribe(const QStringList& topics);
    void unsubscribe(const QStringList& topics);

private:
    class Channel;

    void acknowledgeSubscription(int messageId, const QList<int>& grants);

    Delegate& m_delegate;
    std::unique_ptr<Channel> m_channel;
    bool m_isConnected = false;
    /// The topics of each request that the broker has yet to answer.
    QHash<int, QStringList> m_requestedTopics;
};

} // namespace vantorel
