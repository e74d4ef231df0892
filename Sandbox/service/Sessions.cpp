#include "Sandbox/service/Sessions.h"

#include "Common/Device.h"
#include "Sandbox/base/Files.h"
#include "Sandbox/tls/Authority.h"

#include <QFile>

namespace vantorel::sandbox {
namespace {

QString brokerUser(const Session& session)
{
    return QString("oblen.%1.%2").arg(kLocation, session.account.userKey);
}

} // namespace

QString Session::address() const
{
    return otherAddress ? *otherAddress : localAddress();
}

QString localAddress()
{
    return Device::ipAddress().value_or("127.0.0.1");
}

Sessions::Sessions(QString file, BrokerClient& broker)
    : m_file(std::move(file))
    , m_broker(broker)
{
    if (QFile::exists(m_file))
        m_sessions = fromJson<QList<Session>>(contentsOf(m_file));
}

Session Sessions::open(const Account& account, const QString& clientKey, std::optional<QString> otherAddress)
{
    end([&](const Session& old) {
        return old.account.userId == account.userId && old.clientKey == clientKey;
    });
    return issueToken({account, clientKey, std::move(otherAddress), QDateTime::currentDateTimeUtc()});
}

std::optional<Session> Sessions::refresh(const QString& token, const QString& clientKey)
{
    QList<Session> ended =
        end([&](const Session& old) { return old.clientKey == clientKey && withToken(token)(old); });
    if (ended.isEmpty())
        return std::nullopt;
    ended.first().previousToken = token;
    return issueToken(ended.first());
}

std::optional<Session> Sessions::live(const QString& token) const
{
    const auto found = std::ranges::find(m_sessions, token, &Session::token);
    return found == m_sessions.end() || found->isExpired ? std::nullopt : std::optional(*found);
}

void Sessions::expire(const Filter& filter)
{
    for (Session& session : m_sessions) {
        if (filter(session)) {
            session.isExpired = true;
            m_broker.revoke(brokerUser(session), session.token);
        }
    }
    save(m_file, toJson(m_sessions));
}

QList<Session> Sessions::end(const Filter& filter)
{
    QList<Session> ended;
    std::ranges::copy_if(m_sessions, std::back_inserter(ended), filter);
    for (const Session& session : ended)
        m_broker.revoke(brokerUser(session), session.token);
    m_sessions.removeIf(filter);
    save(m_file, toJson(m_sessions));
    return ended;
}

Sessions::Filter Sessions::withToken(const QString& token)
{
    return [token](const Session& session) {
        return !token.isEmpty() && (session.token == token || session.previousToken == token);
    };
}

Session Sessions::issueToken(Session session)
{
    session.token = randomToken();
    session.isExpired = false;
    m_broker.allow(brokerUser(session), session.token);
    save(m_file, toJson(m_sessions << session));
    return session;
}

} // namespace vantorel::sandbox
