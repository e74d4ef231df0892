#include "Platform/mqtt/MqttConnection.h"

#include "Platform/mqtt/MqttPackets.h"
#include "Platform/system/Error.h"
#include "Platform/system/Overloaded.h"
#include "Platform/system/Scheduler.h"

#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QSslSocket>

namespace vantorel {
namespace {

using namespace mqtt;

constexpr int kAtLeastOnce = 1;
constexpr int kSubscriptionRefused = 0x80;
constexpr std::chrono::seconds kShortestKeepAlive{5};
constexpr std::chrono::seconds kLongestKeepAlive{65'535};
/// How much the socket reads ahead of us, and how much we take from it at a time.
constexpr qsizetype kReadAhead = 256 << 10;
constexpr qsizetype kChunk = 64 << 10;
constexpr qsizetype kLongestField = 65'535;
/// What may wait to be written before the broker counts as gone. A broker that reads takes what we send
/// at once: acknowledgements of four bytes, subscriptions and pings; so this much waits only behind the
/// system's own buffers when it has stopped reading, and keeps on sending at QoS 1.
constexpr qint64 kMostUnwritten = 1 << 20;

/// One bad filter would fail the whole request, or make the broker hang up.
QStringList topicFilters(const QStringList& candidates)
{
    QStringList filters;
    for (const QString& topic : candidates) {
        if (isTopicFilter(topic))
            filters.append(topic);
        else
            qWarning("Not an MQTT topic filter: \"%s\"", qUtf8Printable(topic.left(200)));
    }
    return filters;
}

QSslConfiguration trusting(const QString& extraCa)
{
    if (!QSslSocket::supportsSsl())
        throw Error("MQTT cannot use TLS: Qt has no TLS backend");
    // Handed a file, Qt goes on looking the system's authorities up one at a time as brokers name them,
    // instead of parsing and holding every one of them.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!extraCa.isEmpty() && !tls.addCaCertificates(extraCa))
        throw Error("MQTT cannot use the extra authority: no certificate in " + extraCa);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return tls;
}

} // namespace

/// The socket and the protocol. It runs on the event loop: a connect or a handshake on a thread of its own
/// could not be interrupted, so that thread could never be joined, and at quit it would still be using the
/// TLS library that the process tears down.
class MqttConnection::Channel {
public:
    Channel(MqttConnection& owner, const Options& options)
        : m_owner(owner)
        , m_options(options)
        // A message may be as long as the limit, after the longest topic and its id.
        , m_reader(qint64(options.payloadLimit) + kPublishHeadLimit)
        , m_chunk(kChunk, Qt::Uninitialized)
    {
        if (options.keepAlive < kShortestKeepAlive || options.keepAlive > kLongestKeepAlive)
            throw Error(QString("MQTT cannot use a keep-alive of %1 s").arg(options.keepAlive.count()));
        for (const QString& field :
             {options.clientId, options.username, options.password.value_or(QString())}) {
            if (field.toUtf8().size() > kLongestField)
                throw Error(QString("MQTT cannot send a client id, user name or password of %1 bytes")
                                .arg(field.toUtf8().size()));
        }
        m_socket.setSslConfiguration(trusting(options.extraCa));
        m_socket.setReadBufferSize(kReadAhead);
        listen();
        // The lookup, the handshake and the broker's answer together get one keep-alive.
        m_deadline.start(keepAlive(), [this] { lose("The broker did not answer within the keep-alive"); });
        m_socket.connectToHostEncrypted(options.host, quint16(options.port));
    }

    ~Channel()
    {
        QObject::disconnect(&m_socket, nullptr, nullptr, nullptr);
        if (m_state == State::accepted) {
            m_socket.write(disconnectPacket());
            // Hands the goodbye to the system without waiting for it to leave.
            m_socket.flush();
        }
        m_socket.abort();
    }

    std::optional<quint16> subscribe(const QStringList& topics)
    {
        return request(topics, [&](quint16 id) { return subscribePacket(id, topics, kAtLeastOnce); });
    }

    void unsubscribe(const QStringList& topics)
    {
        if (const auto id = request(topics, [&](quint16 id) { return unsubscribePacket(id, topics); }))
            m_unsubscribing.insert(*id);
    }

private:
    enum class State { connecting, awaitingAck, accepted, ended };

    Duration keepAlive() const { return m_options.keepAlive; }

    void listen()
    {
        QSslSocket* const socket = &m_socket;
        QObject::connect(socket, &QSslSocket::connected, socket,
                         [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        QObject::connect(socket, &QSslSocket::encrypted, socket, [this] {
            m_state = State::awaitingAck;
            write(connectPacket({.clientId = m_options.clientId,
                                 .username = m_options.username,
                                 .password = m_options.password,
                                 .keepAliveSeconds = quint16(m_options.keepAlive.count())}));
        });
        QObject::connect(socket, &QSslSocket::sslErrors, socket,
                         [this](const QList<QSslError>& errors) { m_refusals = errors; });
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this] { readAll(); });
        QObject::connect(socket, &QSslSocket::errorOccurred, socket, [this] { lose(failure()); });
        QObject::connect(socket, &QSslSocket::disconnected, socket, [this] { lose(failure()); });
    }

    QString failure() const
    {
        if (m_refusals.isEmpty())
            return m_socket.errorString();
        QStringList said;
        for (const QSslError& refusal : m_refusals)
            said.append(refusal.errorString());
        return "The broker's certificate was refused: " + said.join("; ");
    }

    void readAll()
    {
        while (m_state != State::ended && m_socket.bytesAvailable() > 0) {
            const qint64 count = m_socket.read(m_chunk.data(), m_chunk.size());
            if (count <= 0)
                break;
            QByteArrayView input(m_chunk.constData(), count);
            while (m_state != State::ended && !input.isEmpty()) {
                if (auto event = m_reader.read(input))
                    handle(std::move(*event));
            }
        }
    }

    void handle(ReadEvent&& event)
    {
        std::visit(
            Overloaded{
                [this](Packet& packet) { handle(packet); },
                [this](OversizedPublish& publish) { receive(publish.flags, publish.head, publish.length); },
                [this](Malformed& malformed) { loseToMalformed(malformed.reason); },
            },
            event);
    }

    void handle(const Packet& packet)
    {
        if (m_state == State::awaitingAck && packet.type != PacketType::connectAck)
            return loseToMalformed(QString("a packet of type %1 before the CONNACK").arg(int(packet.type)));
        switch (packet.type) {
        case PacketType::connectAck: return acceptOrRefuse(packet);
        case PacketType::publish: return receive(packet.flags, packet.body, packet.body.size());
        case PacketType::subscribeAck:
            if (const auto ack = readSubscribeAck(packet)) {
                return tell([ack = *ack](MqttConnection& owner) {
                    owner.acknowledgeSubscription(ack.packetId, ack.grants);
                });
            }
            return loseToMalformed("a SUBACK that is not one");
        case PacketType::unsubscribeAck:
            if (const auto id = readAcknowledgedId(packet)) {
                m_unsubscribing.remove(*id);
                return;
            }
            return loseToMalformed("an UNSUBACK that is not one");
        case PacketType::pingResponse:
            if (packet.flags != 0 || !packet.body.isEmpty())
                return loseToMalformed("a PINGRESP that is not one");
            // Once accepted, the deadline runs only while a ping waits: an answer to none would put off the
            // next ping, and with it the proof that the broker reads.
            if (m_deadline.isActive()) {
                m_deadline.stop();
                m_pinger.start(keepAlive(), [this] { ping(); });
            }
            return;
        default:
            return loseToMalformed(
                QString("a packet of type %1, which a broker does not send to us").arg(int(packet.type)));
        }
    }

    void acceptOrRefuse(const Packet& packet)
    {
        const auto ack = readConnectAck(packet);
        if (m_state != State::awaitingAck || !ack)
            return loseToMalformed("a CONNACK out of turn or not one");
        m_deadline.stop();
        const int code = ack->code;
        tell([code](MqttConnection& owner) {
            owner.m_isConnected = code == 0;
            owner.m_delegate.didConnectAck(code);
        });
        if (code != 0)
            return lose(QString("The broker refused the connection with code %1").arg(code));
        m_state = State::accepted;
        m_pinger.start(keepAlive(), [this] { ping(); });
    }

    /// `body` is the whole body, or the head of a message that was too long to keep.
    void receive(quint8 flags, const QByteArray& body, qint64 length)
    {
        const auto publish = readPublish(flags, body, length);
        if (!publish)
            return loseToMalformed("a PUBLISH that is not one");
        // We subscribe at QoS 1 and below, so a broker never has one at QoS 2 to pass on to us.
        if (publish->qos == 2)
            return loseToMalformed("a message at QoS 2, which was never granted");
        if (publish->qos == 1)
            write(publishAckPacket(publish->packetId));

        if (length > body.size() || publish->payloadLength > m_options.payloadLimit) {
            qWarning("Dropped an MQTT message of %lld bytes", publish->payloadLength);
            return;
        }
        tell([topic = publish->topic, payload = publish->payload](MqttConnection& owner) {
            owner.m_delegate.didReceiveMessage(topic, payload);
        });
    }

    /// Once a keep-alive, whatever else we send: acknowledgements get no answer, so only a ping shows that
    /// the broker still reads. A broker that has not answered within another keep-alive is gone, whatever
    /// it sends meanwhile: a message too long to arrive in that time is not worth the wait.
    void ping()
    {
        write(pingPacket());
        m_deadline.start(keepAlive(),
                         [this] { lose("The broker did not answer a ping within the keep-alive"); });
    }

    template <class MakePacket>
    std::optional<quint16> request(const QStringList& topics, const MakePacket& makePacket)
    {
        if (m_state != State::accepted)
            return std::nullopt;
        const auto id = nextPacketId();
        const auto packet = id ? makePacket(*id) : std::nullopt;
        if (!packet) {
            qWarning("Too many MQTT topics for one request: %lld", qlonglong(topics.size()));
            return std::nullopt;
        }
        write(*packet);
        return id;
    }

    std::optional<quint16> nextPacketId()
    {
        for (int tries = 0; tries < 0xffff; ++tries) {
            m_lastPacketId = m_lastPacketId == 0xffff ? 1 : m_lastPacketId + 1;
            if (!m_owner.m_requestedTopics.contains(m_lastPacketId)
                && !m_unsubscribing.contains(m_lastPacketId))
                return m_lastPacketId;
        }
        return std::nullopt;
    }

    void write(const QByteArray& packet)
    {
        m_socket.write(packet);
        if (m_socket.bytesToWrite() + m_socket.encryptedBytesToWrite() > kMostUnwritten)
            lose("The broker has stopped reading");
    }

    void loseToMalformed(const QString& reason) { lose("The broker broke the protocol: " + reason); }

    void lose(const QString& reason)
    {
        if (std::exchange(m_state, State::ended) == State::ended)
            return;
        m_deadline.stop();
        m_pinger.stop();
        const bool isRefused = !m_refusals.isEmpty();
        m_socket.abort();
        tell([reason, isRefused](MqttConnection& owner) {
            owner.m_isConnected = false;
            const QPointer<MqttConnection> alive(&owner);
            if (isRefused)
                owner.m_delegate.didRefuseCertificate();
            if (alive)
                owner.m_delegate.didDisconnect(reason);
        });
    }

    /// The delegate hears from the event loop, so that it may destroy the connection, and with it the
    /// socket, while no signal of that socket is being sent.
    void tell(std::function<void(MqttConnection&)> news)
    {
        post(&m_owner, [owner = &m_owner, news = std::move(news)] { news(*owner); });
    }

    MqttConnection& m_owner;
    const Options m_options;
    QSslSocket m_socket;
    PacketReader m_reader;
    QByteArray m_chunk;
    State m_state = State::connecting;
    QList<QSslError> m_refusals;
    /// The answer to the connection at first, then to each ping.
    Timer m_deadline;
    Timer m_pinger;
    quint16 m_lastPacketId = 0;
    QSet<quint16> m_unsubscribing;
};

MqttConnection::MqttConnection(const Options& options, Delegate& delegate)
    : m_delegate(delegate)
    , m_channel(std::make_unique<Channel>(*this, options))
{}

MqttConnection::~MqttConnection() = default;

void MqttConnection::subscribe(const QStringList& topics)
{
    const QStringList filters = topicFilters(topics);
    if (!m_isConnected || filters.isEmpty())
        return;
    if (const auto messageId = m_channel->subscribe(filters))
        m_requestedTopics.insert(*messageId, filters);
}

void MqttConnection::unsubscribe(const QStringList& topics)
{
    const QStringList filters = topicFilters(topics);
    if (m_isConnected && !filters.isEmpty())
        m_channel->unsubscribe(filters);
}

void MqttConnection::acknowledgeSubscription(int messageId, const QList<int>& grants)
{
    // A broker's answer to a request that we never made tells the delegate nothing.
    if (!m_requestedTopics.contains(messageId))
        return;
    const QStringList topics = m_requestedTopics.take(messageId);
    QStringList acknowledged;
    QStringList failed;
    for (qsizetype index = 0; index < topics.size(); ++index) {
        const bool isGranted = grants.value(index, kSubscriptionRefused) < kSubscriptionRefused;
        (isGranted ? acknowledged : failed).append(topics.at(index));
    }
    m_delegate.didSubscribeTopics(acknowledged, failed);
}

} // namespace vantorel
