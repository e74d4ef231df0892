#pragma once

#include "Platform/system/Codable.h"
#include "Platform/system/Scheduler.h"
#include "Platform/system/Subject.h"

#include <QHash>

#include <memory>

class QLocalSocket;

namespace vantorel {

/// Calls in both directions over a local socket, one JSON object a line (see docs/integration.md).
class RpcChannel {
public:
    using Method = std::function<Task<QJsonValue>(QJsonArray parameters)>;
    using Methods = QHash<QString, Method>;
    /// The longest line, in bytes, that an honest call of a method or an honest answer to one can need,
    /// for the methods that need more than `kDefaultBound`. A longer line is dropped unread: the parser
    /// would take several times its length.
    using Bounds = QHash<QString, qsizetype>;

    /// What any other message may take: honest ones are a few kilobytes.
    static constexpr qsizetype kDefaultBound = 64 * 1024;

    /// A call that has no answer within `replyLimit` fails.
    RpcChannel(Methods methods, std::optional<Duration> replyLimit, Bounds bounds = {});
    ~RpcChannel();

    /// Takes a connected socket in place of the current one.
    void attach(std::unique_ptr<QLocalSocket> socket);
    bool isConnected() const;

    /// Throws `DriveError`.
    template <class Result = void>
    Task<Result> call(const char* method, const auto&... parameters)
    {
        return decoded<Result>(request(method, (QJsonArray{} += ... += encode(parameters))));
    }

    void notify(const char* method, const auto&... parameters)
    {
        write({{"method", method}, {"params", (QJsonArray{} += ... += encode(parameters))}});
    }

    /// Makes a member function callable by the peer.
    template <class Handler, class Result, class... Parameters>
    static Method method(Handler& handler, Result (Handler::*function)(Parameters...))
    {
        return [&handler, function](QJsonArray parameters) {
            return invoke(&handler, function, std::move(parameters));
        };
    }

    Subject<> disconnected;

private:
    template <class Result>
    static Task<Result> decoded(Task<QJsonValue> reply)
    {
        const QJsonValue result = co_await reply;
        if constexpr (!std::is_void_v<Result>)
            co_return decode<Result>(result);
    }

    template <class Handler, class Result, class... Parameters>
    static Task<QJsonValue> invoke(Handler* handler, Result (Handler::*function)(Parameters...),
                                   QJsonArray json)
    {
        [[maybe_unused]] qsizetype index = 0;
        // The braces fix the order in which the parameters are read.
        std::tuple<Handler*, Parameters...> arguments{handler, decode<Parameters>(json.at(index++))...};
        if constexpr (std::is_void_v<Result>)
            std::apply(function, std::move(arguments));
        else if constexpr (std::is_same_v<Result, Task<>>)
            co_await std::apply(function, std::move(arguments));
        else
            co_return encode(co_await std::apply(function, std::move(arguments)));
        co_return QJsonValue();
    }

    struct MessageHead;

    struct Awaited {
        Deferred<QJsonValue> reply;
        QString method;
    };

    /// What has come of the line that has not ended yet.
    struct PartialLine {
        QByteArray text;
        /// Set once the line is longer than the default bound.
        std::optional<qsizetype> bound;
        /// The rest of the line goes unread.
        bool isDropped = false;
    };

    Task<QJsonValue> request(QString method, QJsonArray parameters);
    Task<> serve(QJsonObject message);
    void takeReply(const QJsonObject& message);
    void write(const QJsonObject& message);
    void read();
    void take(QByteArrayView piece);
    void endLine();
    void receive(const QByteArray& line);
    static MessageHead readHead(QByteArrayView line);
    qsizetype boundOf(const MessageHead& head) const;
    void drop(const MessageHead& head, qsizetype bound);
    void detach();

    Methods m_methods;
    std::optional<Duration> m_replyLimit;
    Bounds m_bounds;
    qsizetype m_largestBound = kDefaultBound;
    std::unique_ptr<QLocalSocket> m_socket;
    PartialLine m_line;
    qint64 m_lastId = 0;
    QHash<qint64, Awaited> m_awaited;
    TaskScope m_served;
};

} // namespace vantorel
