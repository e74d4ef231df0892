#include "Sandbox/broker/Broker.h"

#include "Sandbox/base/Files.h"

#include <QFile>
#include <QRegularExpression>

namespace vantorel::sandbox {
namespace {

// Started by root, the broker would become a user who cannot read its key; others ignore the setting.
constexpr auto kConfiguration = R"(user root
log_dest stderr
log_timestamp false
log_type error
log_type warning
log_type notice
log_type information
log_type subscribe
log_type unsubscribe
set_tcp_nodelay true
allow_anonymous false
plugin %1
plugin_opt_passes %2
listener %3 127.0.0.1
certfile %4
keyfile %5
)";

} // namespace

Broker::Broker(const QString& folder, const Certificates& certificates, quint16 preferredPort)
    : m_port(preferredPort)
    , m_client(folder, certificates.authority, port())
    , m_daemon(MOSQUITTO_PROGRAM, {"-c", folder + "/mosquitto.conf"}, folder + "/broker.log", " running\n")
{
    save(folder + "/mosquitto.conf", QString(kConfiguration)
                                         .arg(BROKER_PLUGIN, m_client.passFolder(), QString::number(port()),
                                              certificates.certificate, certificates.key)
                                         .toUtf8());
}

QStringList Broker::subscriptions() const
{
    static const QRegularExpression subscribed(R"(^(\S+) [012] (.+)$)");
    static const QRegularExpression unsubscribed(R"(^(\S+) (\S+)$)");
    static const QRegularExpression gone(R"((?:^Client|on client) (\S+?):? )");

    QFile log(m_daemon.logFile());
    // Each start writes the log anew.
    if (m_reading.processId != processId() || log.size() < m_reading.offset)
        m_reading = {.processId = processId()};
    if (processId() && log.open(QIODevice::ReadOnly) && log.seek(m_reading.offset)) {
        QByteArray text = m_reading.unfinishedLine + log.readAll();
        m_reading.offset = log.pos();
        const qsizetype end = text.lastIndexOf('\n') + 1;
        m_reading.unfinishedLine = text.mid(end);
        text.truncate(end);
        auto& current = m_reading.subscribed;
        for (const QString& line : QString::fromUtf8(text).split('\n')) {
            if (const auto added = subscribed.match(line); added.hasMatch())
                current.emplace_back(added.captured(1), added.captured(2));
            else if (const auto removed = unsubscribed.match(line); removed.hasMatch())
                current.removeAll(ClientAndTopic(removed.captured(1), removed.captured(2)));
            else if (const auto left = gone.match(line); left.hasMatch())
                current.removeIf(
                    [&](const ClientAndTopic& entry) { return entry.first == left.captured(1); });
        }
    }
    QStringList topics;
    for (const auto& [client, topic] : m_reading.subscribed)
        topics << topic;
    return topics;
}

} // namespace vantorel::sandbox
