#include "Common/RpcChannel.h"

#include "Common/DriveError.h"
#include "Logger/Logger.h"

#include <QLocalSocket>

namespace vantorel {
namespace {

// What one turn of the event loop takes in, so that a flood of reports cannot freeze the windows.
constexpr qint64 kBytesPerTurn = 64 * 1024;
/// What a peer that has stopped reading may leave waiting for it, before it counts as gone.
constexpr qint64 kMostUnread = 64 * 1024 * 1024;

QJsonObject failure(DriveError::Code code, const std::exception& error)
{
    return {{"code", rawValue(code)}, {"message", describe(error)}};
}

} // namespace

/// The members of a message that choose its bound, read off the top level of its object without building
/// it, from as much of the line as has come. What this passes over as malformed, the parser refuses.
struct RpcChannel::MessageHead {
    /// It has a "method" member, and so is a call.
    bool isCall = false;
    std::optional<QByteArray> method;
    std::optional<qint64> id;
    /// A name that is escaped or repeated, or a method that is not a plain string: the parser might read
    /// it otherwise than this does, so the message gets the default bound.
    bool isObscure = false;
    /// The top level has been read to its closing brace.
    bool isComplete = false;

    /// Whether what has come of a line already tells what it is: an honest message starts with its id and
    /// method, whereas one that starts with its parameters shows it only at its end.
    bool isKnown() const { return isCall || id || isObscure || isComplete; }
};

RpcChannel::MessageHead RpcChannel::readHead(QByteArrayView line)
{
    MessageHead head;
    qsizetype at = 0;
    const auto isAtEnd = [&] { return at >= line.size(); };
    const auto skipSpace = [&] {
        while (!isAtEnd() && QByteArrayView(" \t\r\n").contains(line[at]))
            ++at;
    };
    // From its opening quote to past its closing one; nothing if the line ends first.
    const auto readString = [&](bool& isEscaped) -> std::optional<QByteArrayView> {
        const qsizetype start = ++at;
        for (; !isAtEnd(); ++at) {
            if (line[at] == '\\') {
                isEscaped = true;
                ++at;
            } else if (line[at] == '"') {
                return line.sliced(start, at++ - start);
            }
        }
        return std::nullopt;
    };
    // To the comma or the brace that ends a value of any kind; false if the line ends first.
    const auto skipValue = [&] {
        bool isEscaped = false;
        for (int depth = 0; !isAtEnd();) {
            const char next = line[at];
            if (next == '"') {
                if (!readString(isEscaped))
                    return false;
                continue;
            }
            if ((next == ',' || next == '}' || next == ']') && depth == 0)
                return true;
            if (next == '{' || next == '[')
                ++depth;
            else if (next == '}' || next == ']')
                --depth;
            ++at;
        }
        return false;
    };

    skipSpace();
    if (isAtEnd() || line[at] != '{')
        return head;
    ++at;
    for (;;) {
        skipSpace();
        if (!isAtEnd() && line[at] == '}')
            head.isComplete = true;
        if (isAtEnd() || line[at] != '"')
            return head;
        bool isEscaped = false;
        const auto name = readString(isEscaped);
        skipSpace();
        if (!name || isAtEnd() || line[at] != ':')
            return head;
        ++at;
        skipSpace();
        const qsizetype start = at;
        const bool isWhole = skipValue();
        const QByteArrayView value = line.sliced(start, at - start).trimmed();

        const bool isRepeated = (*name == "method" && head.isCall) || (*name == "id" && head.id);
        if (isEscaped || isRepeated) {
            head.isObscure = true;
        } else if (*name == "method") {
            head.isCall = true;
            const QByteArrayView inner = value.size() >= 2 ? value.sliced(1, value.size() - 2) : value;
            const bool isPlain = isWhole && value.startsWith('"') && value.endsWith('"')
                                 && !inner.contains('"') && !inner.contains('\\');
            if (isPlain)
                head.method = inner.toByteArray();
            else
                head.isObscure = true;
        } else if (*name == "id" && isWhole) {
            bool isNumber = false;
            head.id = value.toLongLong(&isNumber);
            if (!isNumber)
                head.isObscure = true;
        }
        if (!isWhole)
            return head;
        if (line[at] != ',') {
            head.isComplete = true;
            return head;
        }
        ++at;
    }
}

RpcChannel::RpcChannel(Methods methods, std::optional<Duration> replyLimit, Bounds bounds)
    : m_methods(std::move(methods))
    , m_replyLimit(replyLimit)
    , m_bounds(std::move(bounds))
{
    for (const qsizetype bound : std::as_const(m_bounds))
        m_largestBound = std::max(m_largestBound, bound);
}

RpcChannel::~RpcChannel() = default;

void RpcChannel::attach(std::unique_ptr<QLocalSocket> socket)
{
    detach();
    m_line = {};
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
    m_line = {};
    m_served.cancelAll();
    for (const Awaited& awaited : std::exchange(m_awaited, {}))
        awaited.reply.reject(DriveError(DriveError::Code::connectionFailed, "The connection was lost"));
    disconnected.send();
}

Task<QJsonValue> RpcChannel::request(QString method, QJsonArray parameters)
{
    if (!isConnected())
        throw DriveError(DriveError::Code::connectionFailed, "There is no connection");
    const qint64 id = ++m_lastId;
    const Deferred<QJsonValue> reply;
    m_awaited.insert(id, {reply, method});
    Timer limit;
    if (m_replyLimit) {
        limit.start(*m_replyLimit, [=, this] {
            m_awaited.take(id).reply.reject(
                DriveError(DriveError::Code::connectionFailed, "No answer to " + method));
        });
    }
    write({{"id", id}, {"method", method}, {"params", parameters}});
    co_return co_await reply;
}

void RpcChannel::takeReply(const QJsonObject& message)
{
    const Deferred<QJsonValue> reply = m_awaited.take(decode<qint64>(message["id"])).reply;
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
    if (!m_socket->isOpen())
        return;
    const QByteArray input = m_socket->readAll();
    QByteArrayView rest(input);
    // Any message may end the connection.
    while (m_socket) {
        const qsizetype end = rest.indexOf('\n');
        take(end < 0 ? rest : rest.first(end));
        if (end < 0 || !m_socket)
            return;
        endLine();
        rest = rest.sliced(end + 1);
    }
}

void RpcChannel::take(QByteArrayView piece)
{
    if (m_line.isDropped)
        return;
    m_line.text.append(piece);
    if (m_line.text.size() <= kDefaultBound)
        return;
    if (!m_line.bound) {
        const MessageHead head = readHead(m_line.text);
        m_line.bound = head.isKnown() ? boundOf(head) : m_largestBound;
        // A line that grows by copying would take three times its length on the way.
        m_line.text.reserve(*m_line.bound + kBytesPerTurn);
    }
    if (m_line.text.size() > *m_line.bound) {
        drop(readHead(m_line.text), *m_line.bound);
        m_line = {.isDropped = true};
    }
}

void RpcChannel::endLine()
{
    const PartialLine line = std::exchange(m_line, {});
    if (line.isDropped)
        return;
    // The head of a line is read again whole: its method may have come last.
    if (line.text.size() > kDefaultBound) {
        const MessageHead head = readHead(line.text);
        if (const qsizetype bound = boundOf(head); line.text.size() > bound)
            return drop(head, bound);
    }
    receive(line.text);
}

qsizetype RpcChannel::boundOf(const MessageHead& head) const
{
    if (head.isObscure)
        return kDefaultBound;
    if (head.isCall)
        return m_bounds.value(QString::fromUtf8(head.method.value_or(QByteArray())), kDefaultBound);
    if (head.id && m_awaited.contains(*head.id))
        return m_bounds.value(m_awaited.value(*head.id).method, kDefaultBound);
    return kDefaultBound;
}

void RpcChannel::drop(const MessageHead& head, qsizetype bound)
{
    const QString limit = QString("longer than %1 bytes").arg(bound);
    if (!head.isObscure && !head.isCall && head.id && m_awaited.contains(*head.id)) {
        const Awaited awaited = m_awaited.take(*head.id);
        Logger::error(LogCategory::extension, "Dropped the answer to " + awaited.method + ": " + limit);
        awaited.reply.reject(
            DriveError(DriveError::Code::failed, "The answer to " + awaited.method + " was too long"));
        return;
    }
    // A name that this end does not know came from the peer alone, and does not reach the log.
    const QString method = QString::fromUtf8(head.method.value_or(QByteArray()));
    const bool isKnown = m_methods.contains(method) || m_bounds.contains(method);
    Logger::error(
        LogCategory::extension,
        QString("Dropped %1: %2").arg(isKnown ? "the message \"" + method + '"' : "a message", limit));
    // So that the caller is not left waiting.
    if (head.isCall && head.id && !head.isObscure) {
        write({{"id", *head.id},
               {"error", QJsonObject{{"code", rawValue(DriveError::Code::failed)},
                                     {"message", "The message was " + limit}}}});
    }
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
