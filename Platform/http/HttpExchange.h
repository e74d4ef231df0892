#pragma once

#include "Platform/http/HttpSession.h"

#include <QNetworkReply>
#include <QPointer>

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
    Task<> news();
    void noteActivity();
    void watchSilence(Duration delay);
    void giveUp();
    std::optional<HttpResponse> response() const;
    void throwIfFailed() const;

    QPointer<QNetworkReply> m_reply;
    Duration m_silenceLimit;
    Duration m_lastActivity = Scheduler::shared().now();
    HttpProgress m_sent;
    bool m_hasTimedOut = false;
    bool m_hasBadCertificate = false;
    Deferred<> m_news;
    Timer m_silence;
    Timer m_deadline;
    QObject m_context;
};

} // namespace vantorel
