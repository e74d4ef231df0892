#include "Platform/http/HttpExchange.h"

#include <QCoreApplication>
#include <QSslConfiguration>

#include <map>

namespace vantorel {
namespace {

/// What the connection holds, and what waits for the sink, each: a sink that falls behind has the network run
/// only a few mebibytes ahead of it, with what the system holds for the socket.
constexpr qint64 kPieceSize = 1 << 20;
/// How much of a request's body waits in the connection at a time, so that a large one is not copied whole.
constexpr qint64 kWriteAhead = 256 << 10;

bool breaksLine(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

bool isMethod(const QByteArray& method)
{
    return !method.isEmpty() && std::ranges::all_of(method, [](char c) {
        return (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

bool isHttps(const QUrl& url)
{
    return url.scheme() == "https";
}

int portOf(const QUrl& url)
{
    return url.port(isHttps(url) ? 443 : 80);
}

/// The system's authorities and the deployment's, made once for each set.
const QSslConfiguration& tlsTrusting(const QString& extraCa)
{
    static std::unique_ptr<std::map<QString, QSslConfiguration>> configurations;
    if (!configurations) {
        configurations = std::make_unique<std::map<QString, QSslConfiguration>>();
        // Certificates must go while the application still has its TLS backend.
        qAddPostRoutine([] { configurations.reset(); });
    }
    if (const auto found = configurations->find(extraCa); found != configurations->end())
        return found->second;

    // Qt looks the system's authorities up one at a time, as servers name them. Handed ours as a file it
    // keeps doing so; handed certificates, or the system's whole set, it stops, and every one of the
    // system's would be parsed and held for as long as the program runs.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!extraCa.isEmpty()) {
        if (QSslConfiguration withExtra = tls; withExtra.addCaCertificates(extraCa))
            tls = withExtra;
    }
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setAllowedNextProtocols({"http/1.1"});
    return configurations->emplace(extraCa, tls).first->second;
}

/// The request line and the header; the body follows it as it is.
QByteArray requestHead(const HttpRequest& request)
{
    const QUrl& url = request.url;
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != "https" && url.scheme() != "http"))
        throw HttpError(HttpError::Kind::invalidRequest, "The address is not an HTTP address");
    if (!isMethod(request.method))
        throw HttpError(HttpError::Kind::invalidRequest, "The method is not a word");

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();

    QByteArray head = request.method + ' ' + target + " HTTP/1.1\r\n";
    if (!request.headers.value("Host")) {
        QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        if (url.port() != -1 && url.port() != (isHttps(url) ? 443 : 80))
            host += ':' + QByteArray::number(url.port());
        head += "Host: " + host + "\r\n";
    }
    for (const auto& [name, value] : request.headers) {
        if (breaksLine(name) || breaksLine(value) || name.contains(':'))
            throw HttpError(HttpError::Kind::invalidRequest, "A header holds a line break");
        // The length is the body's, and it goes in one piece.
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0
            || name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            continue;
        head += name + ": " + value + "\r\n";
    }
    const bool hasNoBody =
        request.body.isEmpty() && QByteArrayList{"GET", "HEAD", "DELETE"}.contains(request.method);
    if (!hasNoBody) {
        if (!request.headers.value("Content-Type"))
            head += "Content-Type: application/octet-stream\r\n";
        head += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    }
    return head + "\r\n";
}

} // namespace

HttpExchange::HttpExchange(const HttpRequest& request, const QString& extraCa, Duration silenceLimit,
                           Duration timeLimit)
    : m_url(request.url)
    , m_extraCa(extraCa)
    , m_requestHead(requestHead(request))
    , m_body(request.body)
    , m_reader(request.method == "HEAD")
    , m_silenceLimit(silenceLimit)
{
    const auto closes = [](const QByteArray& value) { return value.toLower().contains("close"); };
    m_closesAfter = closes(request.headers.value("Connection").value_or(""));
    m_place = m_url.scheme() + "://" + m_url.host() + ':' + QString::number(portOf(m_url)) + '\n' + extraCa;
    if (!m_body.isEmpty())
        m_sent.totalUnitCount = m_body.size();

    open(HttpConnectionPool::shared().take(m_place));
    watchSilence(m_silenceLimit);
    m_deadline.start(timeLimit, [this] { giveUp(); });
}

HttpExchange::~HttpExchange() = default;

/// Sends the request on a connection that an earlier answer left open, or else on a new one.
void HttpExchange::open(Connection reused)
{
    m_isReused = reused != nullptr;
    m_connection = reused ? std::move(reused) : Connection(new QSslSocket);
    m_handedOver = 0;
    m_written = 0;

    QSslSocket* socket = m_connection.get();
    QObject::connect(socket, &QAbstractSocket::connected, &m_context, [this] {
        noteActivity();
        if (!isHttps(m_url))
            sendMore();
    });
    QObject::connect(socket, &QSslSocket::encrypted, &m_context, [this] {
        noteActivity();
        sendMore();
    });
    QObject::connect(socket, &QSslSocket::sslErrors, &m_context, [this] { m_hasBadCertificate = true; });
    QObject::connect(socket, &QAbstractSocket::bytesWritten, &m_context,
                     [this](qint64 size) { noteWritten(size); });
    QObject::connect(socket, &QIODevice::readyRead, &m_context, [this] { receive(); });
    QObject::connect(socket, &QAbstractSocket::disconnected, &m_context, [this] { noteEnd(); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &m_context,
                     [this](QAbstractSocket::SocketError error) { noteError(error); });

    if (m_isReused) {
        sendMore();
        return;
    }
    // Bounded, so that a reader that falls behind holds the server back rather than filling our memory.
    socket->setReadBufferSize(kPieceSize);
    if (isHttps(m_url)) {
        socket->setSslConfiguration(tlsTrusting(m_extraCa));
        socket->connectToHostEncrypted(m_url.host(), portOf(m_url));
    } else {
        socket->connectToHost(m_url.host(), portOf(m_url));
    }
}

/// Hands the connection the request, and of its body only a little more than it has still to send.
void HttpExchange::sendMore()
{
    QSslSocket* socket = m_connection.get();
    if (m_handedOver == 0) {
        socket->write(m_requestHead);
        m_handedOver = m_requestHead.size();
    }
    const qint64 total = m_requestHead.size() + m_body.size();
    while (m_handedOver < total && socket->bytesToWrite() < kWriteAhead) {
        const qint64 offset = m_handedOver - m_requestHead.size();
        const qint64 size = std::min(kWriteAhead, m_body.size() - offset);
        if (socket->write(m_body.constData() + offset, size) != size)
            return;
        m_handedOver += size;
    }
}

void HttpExchange::noteWritten(qint64 size)
{
    m_written += size;
    if (!m_body.isEmpty())
        m_sent.completedUnitCount = std::clamp<qint64>(m_written - m_requestHead.size(), 0, m_body.size());
    noteActivity();
    if (m_connection)
        sendMore();
}

/// Takes in what has arrived, as far as the reader of the body lets it.
void HttpExchange::receive()
{
    while (m_connection && !m_reader.isComplete() && !m_reader.failure() && m_pending.size() < kPieceSize) {
        QSslSocket* socket = m_connection.get();
        const qint64 available = socket->bytesAvailable();
        if (available <= 0)
            break;
        // As large as what has arrived, up to a bound: most answers are small, and a megabyte taken for each
        // would come back to the allocator in pieces that it cannot hand back.
        if (available > m_piece.size())
            m_piece.resize(std::min(available, kPieceSize));
        const qint64 size = socket->read(m_piece.data(), m_piece.size());
        if (size <= 0)
            break;
        m_hasAnswerBytes = true;
        noteActivity();
        const QByteArrayView bytes = QByteArrayView(m_piece).first(size);
        const qsizetype taken = m_reader.read(bytes, [this](QByteArrayView body) { m_pending.append(body); });
        // Bytes after the answer belong to no request of ours, and spoil the connection for the next one.
        if (taken < size)
            m_closesAfter = true;
    }

    if (m_reader.isComplete()) {
        release();
    } else if (const auto& failure = m_reader.failure(); failure && !m_failure) {
        qWarning("%s: %s", qUtf8Printable(m_url.host()), qUtf8Printable(*failure));
        fail(HttpError::Kind::connection, *failure);
    } else if (m_hasEnded && m_connection && m_connection->bytesAvailable() == 0 && !retryOnFresh()) {
        m_reader.readEnd();
        if (m_reader.isComplete())
            release();
        else
            fail(HttpError::Kind::connection, *m_reader.failure());
    }
    m_news.resolve();
}

void HttpExchange::noteEnd()
{
    m_hasEnded = true;
    noteActivity();
    receive();
}

void HttpExchange::noteError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::RemoteHostClosedError) {
        noteEnd();
        return;
    }
    if (!m_connection || retryOnFresh())
        return;
    using enum HttpError::Kind;
    const bool isRefused = m_hasBadCertificate && error == QAbstractSocket::SslHandshakeFailedError;
    fail(isRefused ? certificate : connection, m_connection->errorString());
    m_news.resolve();
}

/// A connection that was kept may have been closed by the server as it idled: the request goes once more,
/// on a new one, if nothing of the answer came.
bool HttpExchange::retryOnFresh()
{
    if (!m_isReused || m_hasRetried || m_hasAnswerBytes)
        return false;
    m_hasRetried = true;
    m_hasEnded = false;
    QObject::disconnect(m_connection.get(), nullptr, &m_context, nullptr);
    m_connection.reset();
    open(nullptr);
    return true;
}

/// The answer is complete: its connection goes back to be reused, if it may.
void HttpExchange::release()
{
    if (!m_connection)
        return;
    // A server may answer before it has read the whole request, and then the rest of it would be read as the
    // next one.
    const bool isSent =
        m_handedOver == m_requestHead.size() + m_body.size() && m_connection->bytesToWrite() == 0;
    if (m_reader.keepsConnection() && isSent && !m_closesAfter && !m_hasEnded
        && m_connection->state() == QAbstractSocket::ConnectedState && m_connection->bytesAvailable() == 0) {
        QObject::disconnect(m_connection.get(), nullptr, &m_context, nullptr);
        HttpConnectionPool::shared().keep(m_place, std::move(m_connection));
    }
    m_connection.reset();
}

void HttpExchange::fail(HttpError::Kind kind, const QString& reason)
{
    if (!m_failure)
        m_failure = {kind, reason};
    if (m_connection) {
        QObject::disconnect(m_connection.get(), nullptr, &m_context, nullptr);
        m_connection.reset();
    }
}

Task<HttpResponse> HttpExchange::head(ProgressHandler onSent)
{
    for (HttpProgress reported;; co_await news()) {
        if (onSent && std::exchange(reported, m_sent) != m_sent)
            onSent(m_sent);
        if (const auto& begun = m_reader.head()) {
            HttpResponse response = *begun;
            response.url = m_url;
            co_return response;
        }
        throwIfFailed();
    }
}

Task<> HttpExchange::readBody(Sink sink, ProgressHandler onReceived)
{
    HttpProgress received{.totalUnitCount = m_reader.contentLength()};
    for (;; co_await news()) {
        if (!m_pending.isEmpty()) {
            sink(m_pending);
            received.completedUnitCount += m_pending.size();
            m_pending.resize(0);
            if (onReceived)
                onReceived(received);
            // There is room again for what the connection holds.
            receive();
        }
        if (m_reader.isComplete() && m_pending.isEmpty())
            co_return;
        throwIfFailed();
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

void HttpExchange::throwIfFailed() const
{
    if (m_failure)
        throw HttpError(m_failure->first, m_url.host() + ": " + m_failure->second);
    if (m_hasTimedOut && !m_reader.isComplete())
        throw HttpError(HttpError::Kind::timedOut, m_url.host() + ": The request timed out");
}

} // namespace vantorel
