#include "Platform/http/HttpConnectionPool.h"

#include <QCoreApplication>

namespace vantorel {
namespace {

/// Enough for each of the service's hosts, and a few more.
constexpr size_t kMaxIdle = 8;
/// Shorter than servers usually wait before they close an idle connection themselves.
constexpr Duration kIdleTime = 30s;

} // namespace

void ConnectionCloser::operator()(QSslSocket* socket) const
{
    socket->disconnect();
    socket->abort();
    // It may be in the middle of telling us that it closed.
    socket->deleteLater();
}

HttpConnectionPool& HttpConnectionPool::shared()
{
    static std::unique_ptr<HttpConnectionPool> pool;
    if (!pool) {
        pool = std::make_unique<HttpConnectionPool>();
        // Connections must close while the application still has its TLS backend, and its event loop to
        // delete them.
        qAddPostRoutine([] {
            for (Idle& idle : pool->m_idle) {
                idle.connection->disconnect();
                delete idle.connection.release();
            }
            pool.reset();
        });
    }
    return *pool;
}

Connection HttpConnectionPool::take(const QString& place)
{
    for (auto idle = m_idle.rbegin(); idle != m_idle.rend(); ++idle) {
        if (idle->place != place)
            continue;
        Connection connection = std::move(idle->connection);
        m_idle.erase(std::next(idle).base());
        connection->disconnect();
        if (connection->state() == QAbstractSocket::ConnectedState && connection->bytesAvailable() == 0)
            return connection;
        return take(place);
    }
    return nullptr;
}

void HttpConnectionPool::keep(const QString& place, Connection connection)
{
    QSslSocket* socket = connection.get();
    // Whatever comes while no request waits answers none of ours: the connection is done.
    const auto drop = [this, socket] { this->drop(socket); };
    QObject::connect(socket, &QAbstractSocket::readyRead, socket, drop, Qt::QueuedConnection);
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, drop, Qt::QueuedConnection);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, drop, Qt::QueuedConnection);

    Idle& idle = m_idle.emplace_back(place, std::move(connection));
    idle.expiry.start(kIdleTime, drop);
    if (m_idle.size() > kMaxIdle)
        m_idle.pop_front();
}

void HttpConnectionPool::drop(const QSslSocket* socket)
{
    m_idle.remove_if([socket](const Idle& idle) { return idle.connection.get() == socket; });
}

} // namespace vantorel
