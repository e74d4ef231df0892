#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vantorel::mqtt {

enum class PacketType : quint8 {
    connect = 1,
    connectAck = 2,
    publish = 3,
    publishAck = 4,
    publishReceived = 5,
    publishRelease = 6,
    publishComplete = 7,
    subscribe = 8,
    subscribeAck = 9,
    unsubscribe = 10,
    unsubscribeAck = 11,
    pingRequest = 12,
    pingResponse = 13,
    disconnect = 14,
};

/// The most that a remaining length can say.
inline constexpr qint64 kLongestRemainder = 268'435'455;
/// A topic's length, and a packet id after it if the message asks to be acknowledged.
inline constexpr qint64 kPublishHeadLimit = 2 + 65'535 + 2;

/// A packet whose body was kept whole.
struct Packet {
    PacketType type;
    quint8 flags = 0;
    QByteArray body;
};

/// A message that was longer than the reader holds. Only its head, which names its topic and its id, was
/// kept; the rest went past unseen.
struct OversizedPublish {
    quint8 flags = 0;
    qint64 length = 0;
    QByteArray head;
};

/// The broker broke the protocol, and nothing it sends after this can be read.
struct Malformed {
    QString reason;
};

using ReadEvent = std::variant<Packet, OversizedPublish, Malformed>;

/// Cuts what a broker sends into packets as it arrives. It holds at most one packet of up to `limit` bytes
/// after its fixed header: a longer message is skipped as its bytes arrive, so that what a broker sends
/// never costs more memory than the limit, whatever its size.
class PacketReader {
public:
    explicit PacketReader(qint64 limit)
        : m_limit(limit)
    {}

    /// Takes bytes from the front of `input` until a packet is complete, or `input` is used up. After
    /// `Malformed` it takes nothing more.
    std::optional<ReadEvent> read(QByteArrayView& input);

private:
    std::optional<ReadEvent> readHeader(QByteArrayView& input);
    std::optional<ReadEvent> finish();

    const qint64 m_limit;
    bool m_isBroken = false;
    /// The fixed header read so far: its first byte, then the bytes of the remaining length.
    QByteArray m_header;
    std::optional<qint64> m_length;
    qint64 m_received = 0;
    /// How much of the body is held: all of it, or the head of an oversized message.
    qint64 m_kept = 0;
    QByteArray m_body;
};

// What a broker sends, read from a packet's body. Each returns nothing when the body breaks the protocol.

struct ConnectAck {
    int code = 0;
};
std::optional<ConnectAck> readConnectAck(const Packet& packet);

struct SubscribeAck {
    quint16 packetId = 0;
    /// For each topic of the request, in order: the QoS granted, or 0x80 for a refusal.
    QList<int> grants;
};
std::optional<SubscribeAck> readSubscribeAck(const Packet& packet);

/// For the packets that carry nothing but the id of the request they answer.
std::optional<quint16> readAcknowledgedId(const Packet& packet);

struct Publish {
    QString topic;
    int qos = 0;
    quint16 packetId = 0;
    qint64 payloadLength = 0;
    /// Empty for an oversized message, whose payload was never kept.
    QByteArray payload;
};
/// For an oversized message, `body` is its head and `length` its whole length.
std::optional<Publish> readPublish(quint8 flags, const QByteArray& body, qint64 length);

// What the client sends.

struct ConnectRequest {
    QString clientId;
    QString username;
    std::optional<QString> password;
    quint16 keepAliveSeconds = 60;
};
QByteArray connectPacket(const ConnectRequest& request);
/// Nothing if the topics would not fit into one packet.
std::optional<QByteArray> subscribePacket(quint16 packetId, const QStringList& topics, int qos);
std::optional<QByteArray> unsubscribePacket(quint16 packetId, const QStringList& topics);
QByteArray publishAckPacket(quint16 packetId);
QByteArray pingPacket();
QByteArray disconnectPacket();

/// Whether a topic can be subscribed to: one or more levels, a "+" only as a whole level and a "#" only
/// as the whole last level, in UTF-8 that the protocol allows.
bool isTopicFilter(const QString& topic);

} // namespace vantorel::mqtt
