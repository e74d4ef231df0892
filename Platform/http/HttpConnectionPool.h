#pragma once

#include "Platform/system/Scheduler.h"

#include <QSslSocket>

#include <list>
#include <memory>

namespace vantorel {

/// Closes a connection at once, without waiting for what is still to go out.
struct ConnectionCloser {
    void operator()(QSslSocket* socket) const;
};
using Connection = std::unique_ptr<QSslSocket, ConnectionCloser>;

/// Connections that an answer left open, kept a short while for the next request to the same place. A place
/// is an origin and the authorities that its certificate was checked against.
class HttpConnectionPool {
public:
    static HttpConnectionPool& shared();

    /// An open connection to `place` that is idle, if there is one; it is the caller's from then on.
    Connection take(const QString& place);
    /// Keeps a connection whose last answer is complete, until it has idled too long, the server closes it or
    /// newer ones take its place.
    void keep(const QString& place, Connection connection);

    HttpConnectionPool() = default;
    Q_DISABLE_COPY_MOVE(HttpConnectionPool)

private:
    struct Idle {
        QString place;
        Connection connection;
        Timer expiry;
    };

    void drop(const QSslSocket* socket);

    std::list<Idle> m_idle;
};

} // namespace vantorel
