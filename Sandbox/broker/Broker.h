#pragma once

#include "Sandbox/base/Daemon.h"
#include "Sandbox/base/ReservedPort.h"
#include "Sandbox/broker/BrokerClient.h"
#include "Sandbox/tls/Authority.h"

namespace vantorel::sandbox {

/// A real mosquitto on a loopback port, with TLS and passwords. It keeps its port and its passwords when
/// it is killed and started again.
class Broker {
public:
    /// Not yet running: until `start`, connections to the port are refused.
    Broker(const QString& folder, const Certificates& certificates, quint16 preferredPort = 0);

    /// Blocks until it listens. Throws `Error`.
    void start() { m_daemon.start(); }
    void kill() { m_daemon.kill(); }

    quint16 port() const { return m_port.number(); }
    qint64 processId() const { return m_daemon.processId(); }
    Daemon& daemon() { return m_daemon; }

    /// For `allow`, `revoke` and `publish`.
    BrokerClient& client() { return m_client; }

    /// The topics that the clients which are connected now have subscribed, oldest first. Each call reads
    /// only what the broker has logged since the one before, since tests ask often and its log grows all day.
    QStringList subscriptions() const;

    /// The broker's own account since its last start, with client ids, user names and keep-alives.
    QByteArray log() const { return m_daemon.log(); }

private:
    using ClientAndTopic = std::pair<QString, QString>;
    struct LogReading {
        qint64 processId = 0;
        qint64 offset = 0;
        QByteArray unfinishedLine;
        QList<ClientAndTopic> subscribed;
    };

    ReservedPort m_port;
    BrokerClient m_client;
    Daemon m_daemon;
    mutable LogReading m_reading;
};

} // namespace vantorel::sandbox
