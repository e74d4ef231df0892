#include "Sandbox/broker/BrokerClient.h"

#include "Platform/system/Error.h"
#include "Sandbox/base/Files.h"
#include "Sandbox/broker/PassName.h"

#include <QDeadlineTimer>
#include <QFile>

#include <mosquitto.h>

namespace vantorel::sandbox {
namespace {

constexpr auto kPublisher = "publisher";
constexpr int kKeepAliveSeconds = 3600;

} // namespace

BrokerClient::BrokerClient(const QString& brokerFolder, QString authority, quint16 port)
    : m_passFolder(brokerFolder + "/passes")
    , m_authority(std::move(authority))
    , m_port(port)
    , m_connection(nullptr, mosquitto_destroy)
{}

void BrokerClient::allow(const QString& user, const QString& password)
{
    save(pass(user, password), {});
}

void BrokerClient::revoke(const QString& user, const QString& password)
{
    QFile::remove(pass(user, password));
}

void BrokerClient::publish(const QString& topic, const QByteArray& payload)
{
    if (m_connection && send(topic, payload))
        return;
    const QString password = randomToken();
    allow(kPublisher, password);
    const bool isSent = connect(password) && send(topic, payload);
    revoke(kPublisher, password);
    if (!isSent)
        throw Error("The broker did not take the message");
}

QString BrokerClient::pass(const QString& user, const QString& password) const
{
    return m_passFolder + '/' + QString::fromStdString(passName(user.toStdString(), password.toStdString()));
}

bool BrokerClient::connect(const QString& password)
{
    [[maybe_unused]] static const int initialised = mosquitto_lib_init();
    m_connection.reset(mosquitto_new(nullptr, true, this));
    mosquitto* client = m_connection.get();
    mosquitto_int_option(client, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_username_pw_set(client, kPublisher, qUtf8Printable(password));
    mosquitto_tls_set(client, QFile::encodeName(m_authority), nullptr, nullptr, nullptr, nullptr);
    // A test may have given the broker a certificate for another host on purpose.
    mosquitto_tls_insecure_set(client, true);
    mosquitto_publish_callback_set(client, [](mosquitto*, void* self, int) {
        static_cast<BrokerClient*>(self)->m_isAcknowledged = true;
    });
    return mosquitto_connect(client, "127.0.0.1", m_port, kKeepAliveSeconds) == MOSQ_ERR_SUCCESS;
}

bool BrokerClient::send(const QString& topic, const QByteArray& payload)
{
    m_isAcknowledged = false;
    int result = mosquitto_publish(m_connection.get(), nullptr, qUtf8Printable(topic), int(payload.size()),
                                   payload.constData(), 1, false);
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    while (result == MOSQ_ERR_SUCCESS && !m_isAcknowledged && !deadline.hasExpired())
        result = mosquitto_loop(m_connection.get(), 100, 1);
    return m_isAcknowledged;
}

} // namespace vantorel::sandbox
