#pragma once

#include "Platform/http/HttpAnswerReader.h"
#include "Platform/http/HttpConnectionPool.h"
#include "Platform/http/HttpSession.h"

namespace vantorel {

/// One request on the wire and its answer, exactly as given: no cookies are added and no redirect is
/// followed. Destroying it aborts it. Failures are thrown as `HttpError`.
class HttpExchange {
public:
    using Sink = std::function<void(QByteArrayView bytes)>;

    /// Sends at once. It fails if the server is silent for `silenceLimit`, or is not done after `timeLimit`.
    HttpExchange(const HttpRequest& request, const QString& extraCa, Duration silenceLimit,
                 Duration timeLimit);
    Q_DISABLE_COPY_MOVE(HttpExchange)
    ~HttpExchange();

    /// The status and the headers.
    Task<HttpResponse> head(ProgressHandler onSent);
    /// Hands over the body piece by piece. Once the sink falls behind, the network may run only a few
    /// mebibytes ahead of it.
    Task<> readBody(Sink sink, ProgressHandler onReceived);

private:
    void open(Connection reused);
    void sendMore();
    void noteWritten(qint64 size);
    void receive();
    void noteEnd();
    void noteError(QAbstractSocket::SocketError error);
    bool retryOnFresh();
    void release();
    void fail(HttpError::Kind kind, const QString& reason);

    Task<> news();
    void noteActivity();
    void watchSilence(Duration delay);
    void giveUp();
    void throwIfFailed() const;

    QUrl m_url;
    QString m_place;
    QString m_extraCa;
    QByteArray m_requestHead;
    QByteArray m_body;
    bool m_closesAfter = false;

    Connection m_connection;
    bool m_isReused = false;
    bool m_hasRetried = false;
    bool m_hasAnswerBytes = false;
    bool m_hasEnded = false;
    bool m_hasBadCertificate = false;
    qint64 m_handedOver = 0;
    qint64 m_written = 0;
    HttpAnswerReader m_reader;
    /// What came of the body and waits for the sink, and the piece that the connection is read into.
    QByteArray m_pending;
    QByteArray m_piece;
    std::optional<std::pair<HttpError::Kind, QString>> m_failure;

    Duration m_silenceLimit;
    Duration m_lastActivity = Scheduler::shared().now();
    HttpProgress m_sent;
    bool m_hasTimedOut = false;
    Deferred<> m_news;
    Timer m_silence;
    Timer m_deadline;
    QObject m_context;
};

} // namespace vantorel
