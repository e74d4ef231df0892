#include "Platform/http/HttpExchange.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSet>
#include <QSslConfiguration>

namespace vantorel {
namespace {

/// How far the network may run ahead of a reader that has fallen behind.
constexpr qint64 kReadAhead = 8 << 20;
constexpr qint64 kPieceSize = 1 << 20;

/// What the requests of the process share. It starts a thread and loads the TLS library, so it is made for
/// the first request and not before.
class Transport : public QNetworkAccessManager {
public:
    explicit Transport(const QString& extraCa)
    {
        // Qt looks the system's authorities up one at a time, as servers name them. Handed ours as a file it
        // keeps doing so; handed certificates, or the system's whole set, it stops, and every one of the
        // system's would be parsed and held for as long as the program runs.
        if (QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            !extraCa.isEmpty() && tls.addCaCertificates(extraCa))
            m_tls = tls;
        // Requests that wait for the same handshake all fail with it, but only one of them hears why.
        connect(this, &QNetworkAccessManager::sslErrors, this,
                [this](QNetworkReply* reply) { m_refusedOrigins.insert(origin(reply->url())); });
        connect(this, &QNetworkAccessManager::encrypted, this,
                [this](QNetworkReply* reply) { m_refusedOrigins.remove(origin(reply->url())); });
    }

    /// Whether the last handshake with the origin of `url` ended on its certificate.
    bool hasRefusedCertificateOf(const QUrl& url) const { return m_refusedOrigins.contains(origin(url)); }

    /// Qt reuses a connection whatever it was told to trust, so each set of authorities has its own.
    static Transport& trusting(const QString& extraCa)
    {
        static std::map<QString, std::unique_ptr<Transport>> transports;
        // Connections must close while the application still has its TLS backend.
        if (transports.empty())
            qAddPostRoutine([] { transports.clear(); });
        auto& transport = transports[extraCa];
        if (!transport)
            transport = std::make_unique<Transport>(extraCa);
        return *transport;
    }

    QNetworkReply* send(QNetworkRequest request, const QByteArray& method, const QByteArray& body)
    {
        if (m_tls)
            request.setSslConfiguration(*m_tls);
        if (body.isEmpty() && (method == "GET" || method == "DELETE"))
            return sendCustomRequest(request, method);
        if (!request.hasRawHeader("Content-Type"))
            request.setRawHeader("Content-Type", "application/octet-stream");
        return sendCustomRequest(request, method, body);
    }

private:
    static QString origin(const QUrl& url) { return url.host() + ':' + QString::number(url.port(443)); }

    std::optional<QSslConfiguration> m_tls;
    QSet<QString> m_refusedOrigins;
};

bool breaksLine(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

QNetworkRequest networkRequest(const HttpRequest& request)
{
    const QUrl& url = request.url;
    // Qt would as gladly read a local file.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != "https" && url.scheme() != "http"))
        throw HttpError(HttpError::Kind::invalidRequest, "The address is not an HTTP address");

    QNetworkRequest result(url);
    for (const auto& [name, value] : request.headers) {
        if (breaksLine(name) || breaksLine(value))
            throw HttpError(HttpError::Kind::invalidRequest, "A header holds a line break");
        result.setRawHeader(name, value);
    }
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    result.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Qt's HTTP/2 drops a Host header of ours, and reads ahead without bound.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return result;
}

} // namespace

HttpExchange::HttpExchange(const HttpRequest& request, const QString& extraCa, Duration silenceLimit,
                           Duration timeLimit)
    : m_reply(Transport::trusting(extraCa).send(networkRequest(request), request.method, request.body))
    , m_silenceLimit(silenceLimit)
{
    const auto note = [this] { noteActivity(); };
    QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &m_context, note);
    QObject::connect(m_reply, &QNetworkReply::readyRead, &m_context, note);
    QObject::connect(m_reply, &QNetworkReply::finished, &m_context, note);
    QObject::connect(m_reply, &QNetworkReply::sslErrors, &m_context, [this] { m_hasBadCertificate = true; });
    QObject::connect(m_reply, &QNetworkReply::uploadProgress, &m_context, [this](qint64 sent, qint64 total) {
        if (total > 0)
            m_sent = {sent, total};
        noteActivity();
    });

    watchSilence(m_silenceLimit);
    m_deadline.start(timeLimit, [this] { giveUp(); });
}

HttpExchange::~HttpExchange()
{
    if (!m_reply)
        return;
    m_reply->disconnect(&m_context);
    m_reply->abort();
    m_reply->deleteLater();
}

Task<HttpResponse> HttpExchange::head(ProgressHandler onSent)
{
    for (HttpProgress reported;; co_await news()) {
        if (onSent && std::exchange(reported, m_sent) != m_sent)
            onSent(m_sent);
        if (const auto begun = response())
            co_return *begun;
        throwIfFailed();
    }
}

Task<> HttpExchange::readBody(Sink sink, ProgressHandler onReceived)
{
    HttpProgress received;
    if (const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        length.isValid() && !m_reply->hasRawHeader("Content-Encoding"))
        received.totalUnitCount = length.toLongLong();

    // As large as what has arrived, up to a bound: most answers are small, and a megabyte taken for each
    // would come back to the allocator in pieces that it cannot hand back.
    QByteArray piece;
    for (;; co_await news()) {
        if (const qint64 available = m_reply->bytesAvailable(); available > piece.size())
            piece.resize(std::min(available, kPieceSize));
        // Bounded, Qt's thread trades a message with ours for every piece it hands on, which costs a fast
        // download a third of its speed. So the bound is set only once the sink has fallen behind, and is
        // then kept: a sink that could not keep up once is not trusted to again.
        if (m_reply->readBufferSize() == 0 && m_reply->bytesAvailable() > kReadAhead)
            m_reply->setReadBufferSize(kReadAhead);
        const qint64 before = received.completedUnitCount;
        for (qint64 size = 0; (size = m_reply->read(piece.data(), piece.size())) > 0;) {
            sink(QByteArrayView(piece).first(size));
            received.completedUnitCount += size;
        }
        if (onReceived && received.completedUnitCount > before)
            onReceived(received);
        throwIfFailed();
        if (m_reply->isFinished())
            co_return;
    }
}

Task<> HttpExchange::news()
{
    co_await m_news;
    m_news = {};
}

void HttpExchange::noteActivity()
{
    // A fast download has news tens of thousands of times a second: reading the clock costs less than
    // restarting the timer each time.
    m_lastActivity = Scheduler::shared().now();
    m_news.resolve();
}

void HttpExchange::watchSilence(Duration delay)
{
    m_silence.start(delay, [this] {
        const Duration silence = Scheduler::shared().now() - m_lastActivity;
        if (silence >= m_silenceLimit)
            giveUp();
        else
            watchSilence(m_silenceLimit - silence);
    });
}

void HttpExchange::giveUp()
{
    m_hasTimedOut = true;
    m_news.resolve();
}

std::optional<HttpResponse> HttpExchange::response() const
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return std::nullopt;

    HttpResponse head{.statusCode = status, .url = m_reply->url()};
    for (const auto& [name, joined] : m_reply->rawHeaderPairs()) {
        // Qt joins Set-Cookie fields with line feeds.
        for (const QByteArray& value : joined.split('\n'))
            head.headers.add(name, value);
    }
    return head;
}

void HttpExchange::throwIfFailed() const
{
    using enum HttpError::Kind;
    const auto fail = [this](HttpError::Kind kind, const QString& reason) {
        throw HttpError(kind, m_reply->url().host() + ": " + reason);
    };
    if (!m_reply->isFinished()) {
        if (m_hasTimedOut)
            fail(timedOut, "The request timed out");
        return;
    }

    // Qt counts an error status as an error too, under codes from ContentAccessDenied upwards.
    const QNetworkReply::NetworkError error = m_reply->error();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool isOnlyTheStatus = status >= 400 && error >= QNetworkReply::ContentAccessDenied
                                 && error != QNetworkReply::ProtocolFailure;
    if (status == 0 || (error != QNetworkReply::NoError && !isOnlyTheStatus))
        fail(m_hasBadCertificate
                     || (error == QNetworkReply::SslHandshakeFailedError
                         && static_cast<Transport*>(m_reply->manager())
                                ->hasRefusedCertificateOf(m_reply->url()))
                 ? certificate
                 : connection,
             m_reply->errorString());
}

} // namespace vantorel
