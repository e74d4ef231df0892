#pragma once

#include "Platform/http/HttpMessage.h"

#include <functional>

namespace vantorel {

/// Reads one answer of HTTP/1.1 from the bytes of its connection, in whatever pieces they come. Interim
/// answers are skipped. What no honest server sends (a header beyond its bounds, a length that is no number,
/// a chunk that is not what it said) fails the answer, and so does a connection that ends too early.
class HttpAnswerReader {
public:
    using Sink = std::function<void(QByteArrayView bytes)>;

    /// The answer to a HEAD request has no body, whatever its header says.
    explicit HttpAnswerReader(bool isForHead = false);

    /// Takes bytes up to the end of the answer, hands those of the body to `onBody`, and returns how many it
    /// took. It takes nothing once the answer is complete or has failed.
    qsizetype read(QByteArrayView bytes, const Sink& onBody);
    /// The server has closed the connection: that completes a body that runs until then, and fails any other
    /// answer that is not complete.
    void readEnd();

    /// The status and the header, once they are complete.
    const std::optional<HttpResponse>& head() const { return m_head; }
    /// The body's length, if the header gave it.
    std::optional<qint64> contentLength() const { return m_contentLength; }
    bool isComplete() const { return m_stage == Stage::complete; }
    /// Why this is not an answer; it holds no byte of it.
    const std::optional<QString>& failure() const { return m_failure; }
    /// Whether the connection may carry another request once this answer is complete.
    bool keepsConnection() const { return isComplete() && !m_closesConnection; }

private:
    enum class Stage { statusLine, field, body, chunkSize, chunkData, chunkEnd, trailer, complete, failed };

    bool isReadingLines() const;
    qsizetype readLine(QByteArrayView bytes);
    void takeLine(QByteArrayView line);
    void takeStatusLine(QByteArrayView line);
    void takeField(QByteArrayView line);
    void takeChunkSize(QByteArrayView line);
    void beginBody();
    void fail(const QString& reason);

    bool m_isForHead;
    Stage m_stage = Stage::statusLine;
    QByteArray m_line;
    /// What the current head or trailer has taken, against its bounds.
    qsizetype m_headSize = 0;
    int m_fieldCount = 0;
    int m_interimCount = 0;
    int m_status = 0;
    bool m_isVersion10 = false;
    HttpHeaders m_fields;
    std::optional<HttpResponse> m_head;
    std::optional<qint64> m_contentLength;
    /// What is left of the body or of the chunk; absent for a body that runs until the connection ends.
    std::optional<qint64> m_remaining;
    bool m_isChunked = false;
    bool m_closesConnection = false;
    std::optional<QString> m_failure;
};

} // namespace vantorel
