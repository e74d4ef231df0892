// An answer as a server sends it, in pieces of any size, read as the requests' connections read it.

#include "Platform/http/HttpAnswerReader.h"
#include "fuzz/Fuzzing.h"

using namespace vantorel;

namespace {

struct Reading {
    QByteArray body;
    qsizetype taken = 0;
    bool isComplete = false;
    std::optional<QString> failure;
    std::optional<HttpResponse> head;
};

/// Hands the answer over in pieces of `pieceSize`, then ends the connection if the answer wants more.
Reading readInPieces(QByteArrayView answer, bool isForHead, qsizetype pieceSize)
{
    HttpAnswerReader reader(isForHead);
    Reading reading;
    for (qsizetype at = 0; at < answer.size() && !reader.isComplete() && !reader.failure(); at += pieceSize) {
        const QByteArrayView piece = answer.sliced(at, std::min(pieceSize, answer.size() - at));
        const qsizetype taken = reader.read(piece, [&](QByteArrayView bytes) { reading.body += bytes; });
        if (taken > piece.size() || (taken < piece.size() && !reader.isComplete() && !reader.failure()))
            fuzz::fail("The reader left bytes behind while it waits for more:", piece.toByteArray());
        reading.taken += taken;
    }
    if (!reader.isComplete() && !reader.failure())
        reader.readEnd();
    if (reader.isComplete() == reader.failure().has_value())
        fuzz::fail("An answer is neither complete nor failed, or both:", answer.toByteArray());
    if (const auto length = reader.contentLength();
        length && reader.isComplete() && reading.body.size() != *length)
        fuzz::fail("A body is not as long as its header said:", answer.toByteArray());
    reading.isComplete = reader.isComplete();
    reading.failure = reader.failure();
    reading.head = reader.head();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool isForHead = (data[0] & 0x80) != 0;
    const qsizetype pieceSize = (data[0] & 0x7f) + 1;
    const QByteArray answer = fuzz::bytesOf(data + 1, size - 1);

    // However the bytes come, the answer is the same.
    const Reading whole = readInPieces(answer, isForHead, std::max<qsizetype>(answer.size(), 1));
    const Reading pieces = readInPieces(answer, isForHead, pieceSize);
    if (whole.body != pieces.body || whole.isComplete != pieces.isComplete
        || whole.failure.has_value() != pieces.failure.has_value()
        || (whole.isComplete && whole.taken != pieces.taken)
        || whole.head.has_value() != pieces.head.has_value()
        || (whole.head && whole.head->statusCode != pieces.head->statusCode))
        fuzz::fail("An answer reads differently in pieces:", answer);
    if (whole.head && (whole.head->statusCode < 200 || whole.head->statusCode > 999))
        fuzz::fail("An answer's status is not final:", answer);
    for (const auto& [name, value] : whole.head ? whole.head->headers : HttpHeaders()) {
        if (name.contains('\r') || value.contains('\r') || value.contains('\n') || value.contains('\0'))
            fuzz::fail("A field of the header carries a line break on:", answer);
    }
    return 0;
}
