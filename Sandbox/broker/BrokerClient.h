#pragma once

#include <QString>

#include <memory>

struct mosquitto;

namespace vantorel::sandbox {

/// Admits users to a `Broker` and publishes on it, from any process that can reach its folder.
class BrokerClient {
public:
    BrokerClient(const QString& brokerFolder, QString authority, quint16 port);

    /// A user name may have several passwords. Both take effect with the next connection.
    void allow(const QString& user, const QString& password);
    void revoke(const QString& user, const QString& password);

    /// Blocks until the broker has taken the message. The connection is kept for the next. Throws `Error`.
    void publish(const QString& topic, const QByteArray& payload);

    const QString& passFolder() const { return m_passFolder; }

private:
    QString pass(const QString& user, const QString& password) const;
    bool connect(const QString& password);
    bool send(const QString& topic, const QByteArray& payload);

    QString m_passFolder;
    QString m_authority;
    quint16 m_port;
    std::unique_ptr<mosquitto, void (*)(mosquitto*)> m_connection;
    bool m_isAcknowledged = false;
};

} // namespace vantorel::sandbox
