// What a broker sends, cut into packets as the push channel cuts it and read as the channel reads each one.
// The first byte chooses the size of the pieces in which the bytes arrive, and the rest are the bytes.

#include "Platform/mqtt/MqttPackets.h"

#include "Platform/system/Overloaded.h"
#include "fuzz/Fuzzing.h"

using namespace vantorel;
using namespace vantorel::mqtt;

namespace {

/// A small limit, so that short inputs reach the path of a message that is too long to keep.
constexpr qint64 kLimit = 64;

/// What the reader made of the bytes, in a form that two runs can compare.
QByteArrayList readAll(QByteArrayView bytes, qsizetype pieceSize)
{
    PacketReader reader(kLimit);
    QByteArrayList events;
    while (!bytes.isEmpty()) {
        QByteArrayView piece = bytes.first(std::min(pieceSize, bytes.size()));
        bytes = bytes.sliced(piece.size());
        while (!piece.isEmpty()) {
            const auto event = reader.read(piece);
            if (!event)
                continue;
            events.append(match(
                *event,
                [](const Packet& packet) {
                    if (packet.body.size() > kLimit)
                        fuzz::fail("A packet was kept beyond the limit:",
                                   QByteArray::number(packet.body.size()));
                    return QByteArray::number(int(packet.type)) + ' ' + QByteArray::number(packet.flags) + ' '
                           + packet.body.toHex();
                },
                [](const OversizedPublish& publish) {
                    if (publish.length <= kLimit || publish.head.size() > kPublishHeadLimit)
                        fuzz::fail("A long message was kept wrongly:", publish.head.toHex());
                    return "long " + QByteArray::number(publish.length) + ' ' + publish.head.toHex();
                },
                [](const Malformed& malformed) { return "malformed " + malformed.reason.toUtf8(); }));
            if (events.back().startsWith("malformed")) {
                if (reader.read(piece))
                    fuzz::fail("The reader went on after a malformed packet:", events.back());
                return events;
            }
        }
    }
    return events;
}

void readEach(const QByteArray& bytes)
{
    PacketReader reader(kLimit);
    QByteArrayView input(bytes);
    while (!input.isEmpty()) {
        const auto event = reader.read(input);
        if (event && std::holds_alternative<Malformed>(*event))
            return;
        const auto* packet = event ? std::get_if<Packet>(&*event) : nullptr;
        if (!packet)
            continue;
        (void)readConnectAck(*packet);
        (void)readSubscribeAck(*packet);
        (void)readAcknowledgedId(*packet);
        if (packet->type != PacketType::publish)
            continue;
        // A broker sends a message under a name that could have been subscribed to.
        if (const auto publish = readPublish(packet->flags, packet->body, packet->body.size());
            publish && !isTopicFilter(publish->topic))
            fuzz::fail("A message was taken under a name that is no topic:", publish->topic.toUtf8());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    const QByteArrayList whole = readAll(bytes, std::max<qsizetype>(1, bytes.size()));
    // However the bytes are cut as they arrive, the packets are the same.
    if (const QByteArrayList pieces = readAll(bytes, 1 + data[0] % 17); pieces != whole)
        fuzz::fail("The packets depend on how the bytes arrived:",
                   whole.join('\n') + "\n--\n" + pieces.join('\n'));
    readEach(bytes);
    return 0;
}
