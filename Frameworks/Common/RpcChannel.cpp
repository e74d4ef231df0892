#include "Common/RpcChannel.h"

#include "Common/DriveError.h"
#include "Logger/Logger.h"

#include <QLocalSocket>

namespace vantorel {
namespace {

// What one turn of the event loop takes in, so that a flood of reports cannot freeze the windows.
constexpr qint64 kBytesPerTurn = 64 * 1024;
constexpr qsizetype kLongestLine = 128 * 1024 * 1024;
/// What a peer that has stopped reading may leave waiting for it, before it counts as gone.
constexpr qint64 kMostUnread = 64 * 1024 * 1024;

QJsonObject failure(DriveError::Code code, const std::exception& error)
{
    return {{"code", rawValue(code)}, {"message", describe(error)}};
}

} // namespace

RpcChannel::RpcChannel(Methods methods, std::optional<Duration> replyLimit)
    : m_methods(std::move(methods))
    , m_replyLimit(replyLimit)
{}

RpcChannel::~RpcChannel() = default;

void RpcChannel::attach(std::unique_ptr<QLocalSocket> socket)
{
    detach();
    m_socket = std::move(socket);
    m_socket->setReadBufferSize(kBytesPerTurn);
    // Queued, because either may delete the socket.
    QObject::connect(
        m_socket.get(), &QLocalSocket::readyRead, m_socket.get(), [this] { read(); }, Qt::QueuedConnection);
    QObject::connect(
        m_socket.get(), &QLocalSocket::disconnected, m_socket.get(), [this] { detach(); },
        Qt::QueuedConnection);
}

bool RpcChannel::isConnected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

void RpcChannel::detach()
{
    if (!m_socket)
        return;
    m_socket.reset();
    m_partialLine.clear();
    m_served.cancelAll();
    for (const auto& reply : std::exchange(m_awaited, {}))
        reply.reject(DriveError(DriveError::Code::connectionFailed, "The connection was lost"));
    disconnected.send();
}

Task<QJsonValue> RpcChannel::request(QString method, QJsonArray parameters)
{
    if (!isConnected())
        throw DriveError(DriveError::Code::connectionFailed, "There is no connection");
    const qint64 id = ++m_lastId;
    const Deferred<QJsonValue> reply = m_awaited[id];
    Timer limit;
    if (m_replyLimit) {
        limit.start(*m_replyLimit, [=, this] {
            m_awaited.take(id).reject(
                DriveError(DriveError::Code::connectionFailed, "No answer to " + method));
        });
    }
    write({{"id", id}, {"method", method}, {"params", parameters}});
    co_return co_await reply;
}

void RpcChannel::takeReply(const QJsonObject& message)
{
    const Deferred<QJsonValue> reply = m_awaited.take(decode<qint64>(message["id"]));
    if (!message.contains("error"))
        return reply.resolve(message["result"]);
    const QJsonValue error = message["error"];
    const auto code = fromRawValue<DriveError::Code>(error["code"].toString());
    reply.reject(DriveError(code.value_or(DriveError::Code::failed), error["message"].toString()));
}

Task<> RpcChannel::serve(QJsonObject message)
{
    const QString name = message["method"].toString();
    QJsonObject reply{{"id", message.value("id")}};
    try {
        const Method method = m_methods.value(name);
        if (!method)
            throw Error("Unknown method");
        reply.insert("result", co_await method(message["params"].toArray()));
    } catch (const DriveError& error) {
        reply.insert("error", failure(error.code, error));
    } catch (const std::exception& error) {
        Logger::error(LogCategory::extension,
                      "Dropped the message \"" + name.left(80) + "\": " + describe(error));
        reply.insert("error", failure(DriveError::Code::failed, error));
    }
    if (message.contains("id"))
        write(reply);
}

void RpcChannel::write(const QJsonObject& message)
{
    if (!isConnected())
        return;
    m_socket->write(jsonText(message) + '\n');
    // The last words before a quit must not wait for the event loop.
    m_socket->flush();
    if (m_socket->bytesToWrite() > kMostUnread) {
        Logger::error(LogCategory::extension, "Dropped the connection: the peer has stopped reading");
        detach();
    }
}

void RpcChannel::read()
{
    QByteArrayList lines = m_socket->isOpen() ? m_socket->readAll().split('\n') : QByteArrayList{{}};
    lines.first() = std::exchange(m_partialLine, {}).append(lines.first());
    m_partialLine = lines.takeLast();
    if (m_partialLine.size() > kLongestLine) {
        Logger::error(LogCategory::extension, "Dropped the connection: a message has no end");
        return detach();
    }
    for (const QByteArray& line : lines)
        receive(line);
}

void RpcChannel::receive(const QByteArray& line)
{
    try {
        const QJsonObject message = parseJson(line).toObject();
        if (message.contains("method"))
            m_served.launch(serve(message));
        else
            takeReply(message);
    } catch (const DecodingError& error) {
        Logger::error(LogCategory::extension, "Dropped a malformed message: " + describe(error));
    }
}

} // namespace vantorel
