#include "Platform/mqtt/MqttPackets.h"

#include <algorithm>

namespace vantorel::mqtt {
namespace {

constexpr int kLengthBytes = 4;
constexpr int kLongestString = 65'535;

/// Whether a code point may stand in one of the protocol's strings: not NUL, which ends a string in C and
/// which the protocol forbids, and none of the control characters and non-characters that it advises
/// against and that a broker may hang up on.
bool isAllowed(char32_t codePoint)
{
    const bool isControl = codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0);
    const bool isNonCharacter =
        (codePoint >= 0xfdd0 && codePoint <= 0xfdef) || (codePoint & 0xfffe) == 0xfffe;
    return !isControl && !isNonCharacter;
}

/// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool isProtocolText(QByteArrayView bytes)
{
    qsizetype index = 0;
    while (index < bytes.size()) {
        const auto lead = quint8(bytes[index]);
        const int followers = lead < 0x80                   ? 0
                              : lead >= 0xc2 && lead < 0xe0 ? 1
                              : lead >= 0xe0 && lead < 0xf0 ? 2
                              : lead >= 0xf0 && lead < 0xf5 ? 3
                                                            : -1;
        if (followers < 0 || bytes.size() - index <= followers)
            return false;
        char32_t codePoint = followers == 0 ? lead : lead & (0x3f >> followers);
        for (int next = 1; next <= followers; ++next) {
            const auto follower = quint8(bytes[index + next]);
            if ((follower & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (follower & 0x3f);
        }
        constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[followers] || codePoint > 0x10ffff
            || (codePoint >= 0xd800 && codePoint <= 0xdfff) || !isAllowed(codePoint))
            return false;
        index += followers + 1;
    }
    return true;
}

void appendLength(QByteArray& packet, qint64 length)
{
    do {
        quint8 digit = length % 128;
        length /= 128;
        if (length > 0)
            digit |= 0x80;
        packet.append(char(digit));
    } while (length > 0);
}

void appendNumber(QByteArray& body, quint16 number)
{
    body.append(char(number >> 8));
    body.append(char(number & 0xff));
}

void appendString(QByteArray& body, const QByteArray& bytes)
{
    appendNumber(body, quint16(std::min<qsizetype>(bytes.size(), kLongestString)));
    body.append(bytes.left(kLongestString));
}

std::optional<QByteArray> packet(PacketType type, quint8 flags, const QByteArray& body)
{
    if (body.size() > kLongestRemainder)
        return std::nullopt;
    QByteArray whole;
    whole.reserve(body.size() + 1 + kLengthBytes);
    whole.append(char((quint8(type) << 4) | flags));
    appendLength(whole, body.size());
    whole.append(body);
    return whole;
}

quint16 numberAt(QByteArrayView bytes, qsizetype index)
{
    return quint16((quint8(bytes[index]) << 8) | quint8(bytes[index + 1]));
}

bool hasNoFlags(const Packet& packet, qsizetype bodySize)
{
    return packet.flags == 0 && packet.body.size() == bodySize;
}

} // namespace

std::optional<ReadEvent> PacketReader::read(QByteArrayView& input)
{
    if (m_isBroken)
        return std::nullopt;
    if (!m_length) {
        if (auto event = readHeader(input))
            return event;
        if (!m_length)
            return std::nullopt;
        if (*m_length == 0)
            return finish();
    }

    const qint64 wanted = *m_length - m_received;
    const qsizetype taken = qsizetype(std::min<qint64>(wanted, input.size()));
    m_body.append(input.first(qsizetype(std::min<qint64>(taken, m_kept - m_body.size()))));
    m_received += taken;
    input = input.sliced(taken);
    return m_received == *m_length ? finish() : std::nullopt;
}

std::optional<ReadEvent> PacketReader::readHeader(QByteArrayView& input)
{
    while (!m_length && !input.isEmpty()) {
        m_header.append(input.front());
        input = input.sliced(1);
        if (m_header.size() == 1)
            continue;
        const auto digit = quint8(m_header.back());
        if ((digit & 0x80) != 0) {
            if (m_header.size() == 1 + kLengthBytes) {
                m_isBroken = true;
                return Malformed{"a remaining length of more than four bytes"};
            }
            continue;
        }
        qint64 length = 0;
        for (qsizetype index = m_header.size() - 1; index >= 1; --index)
            length = length * 128 + (quint8(m_header[index]) & 0x7f);
        const auto type = PacketType(quint8(m_header[0]) >> 4);
        if (length > m_limit && type != PacketType::publish) {
            m_isBroken = true;
            return Malformed{QString("a packet of type %1 and %2 bytes").arg(int(type)).arg(length)};
        }
        m_length = length;
        m_received = 0;
        // A message that is too long keeps only the head that names its topic and id.
        m_kept = length > m_limit ? std::min(length, kPublishHeadLimit) : length;
        m_body.reserve(qsizetype(m_kept));
    }
    return std::nullopt;
}

std::optional<ReadEvent> PacketReader::finish()
{
    const auto first = quint8(m_header[0]);
    const qint64 length = *m_length;
    m_header.clear();
    m_length.reset();
    QByteArray body = std::exchange(m_body, {});
    const auto type = PacketType(first >> 4);
    const quint8 flags = first & 0x0f;
    if (length > m_limit)
        return OversizedPublish{.flags = flags, .length = length, .head = std::move(body)};
    return Packet{.type = type, .flags = flags, .body = std::move(body)};
}

std::optional<ConnectAck> readConnectAck(const Packet& packet)
{
    // Only the lowest bit of the first byte, a session that was kept, means anything.
    if (!hasNoFlags(packet, 2) || (quint8(packet.body[0]) & 0xfe) != 0)
        return std::nullopt;
    return ConnectAck{.code = quint8(packet.body[1])};
}

std::optional<SubscribeAck> readSubscribeAck(const Packet& packet)
{
    if (packet.flags != 0 || packet.body.size() < 3)
        return std::nullopt;
    SubscribeAck ack{.packetId = numberAt(packet.body, 0)};
    for (qsizetype index = 2; index < packet.body.size(); ++index) {
        const int grant = quint8(packet.body[index]);
        if (grant > 2 && grant != 0x80)
            return std::nullopt;
        ack.grants.append(grant);
    }
    return ack;
}

std::optional<quint16> readAcknowledgedId(const Packet& packet)
{
    if (!hasNoFlags(packet, 2))
        return std::nullopt;
    return numberAt(packet.body, 0);
}

std::optional<Publish> readPublish(quint8 flags, const QByteArray& body, qint64 length)
{
    const int qos = (flags >> 1) & 0x03;
    if (qos == 3 || body.size() < 2)
        return std::nullopt;
    const qsizetype topicLength = numberAt(body, 0);
    const qsizetype headLength = 2 + topicLength + (qos > 0 ? 2 : 0);
    if (body.size() < headLength)
        return std::nullopt;
    const QByteArrayView topic = QByteArrayView(body).sliced(2, topicLength);
    // A broker sends a message under the name it was published to, never under a filter.
    if (topic.isEmpty() || !isProtocolText(topic) || topic.contains('+') || topic.contains('#'))
        return std::nullopt;
    Publish publish{.topic = QString::fromUtf8(topic), .qos = qos, .payloadLength = length - headLength};
    if (qos > 0) {
        publish.packetId = numberAt(body, 2 + topicLength);
        if (publish.packetId == 0)
            return std::nullopt;
    }
    if (length == body.size())
        publish.payload = body.sliced(headLength);
    return publish;
}

QByteArray connectPacket(const ConnectRequest& request)
{
    constexpr quint8 kCleanSession = 0x02;
    constexpr quint8 kPassword = 0x40;
    constexpr quint8 kUsername = 0x80;
    constexpr quint8 kProtocolLevel = 4;
    QByteArray body;
    appendString(body, "MQTT");
    body.append(char(kProtocolLevel));
    body.append(char(kCleanSession | kUsername | (request.password ? kPassword : 0)));
    appendNumber(body, request.keepAliveSeconds);
    appendString(body, request.clientId.toUtf8());
    appendString(body, request.username.toUtf8());
    if (request.password)
        appendString(body, request.password->toUtf8());
    return *packet(PacketType::connect, 0, body);
}

std::optional<QByteArray> subscribePacket(quint16 packetId, const QStringList& topics, int qos)
{
    QByteArray body;
    appendNumber(body, packetId);
    for (const QString& topic : topics) {
        appendString(body, topic.toUtf8());
        body.append(char(qos));
    }
    // The second bit of the flags is fixed for a request that expects an answer.
    return packet(PacketType::subscribe, 0x02, body);
}

std::optional<QByteArray> unsubscribePacket(quint16 packetId, const QStringList& topics)
{
    QByteArray body;
    appendNumber(body, packetId);
    for (const QString& topic : topics)
        appendString(body, topic.toUtf8());
    return packet(PacketType::unsubscribe, 0x02, body);
}

QByteArray publishAckPacket(quint16 packetId)
{
    QByteArray body;
    appendNumber(body, packetId);
    return *packet(PacketType::publishAck, 0, body);
}

QByteArray pingPacket()
{
    return *packet(PacketType::pingRequest, 0, {});
}

QByteArray disconnectPacket()
{
    return *packet(PacketType::disconnect, 0, {});
}

bool isTopicFilter(const QString& topic)
{
    const QByteArray bytes = topic.toUtf8();
    if (bytes.isEmpty() || bytes.size() > kLongestString || !topic.isValidUtf16() || !isProtocolText(bytes))
        return false;
    const QByteArrayList levels = bytes.split('/');
    for (qsizetype index = 0; index < levels.size(); ++index) {
        const QByteArray& level = levels.at(index);
        const bool isWildcard = level == "+" || (level == "#" && index == levels.size() - 1);
        if (!isWildcard && (level.contains('+') || level.contains('#')))
            return false;
    }
    return true;
}

} // namespace vantorel::mqtt
