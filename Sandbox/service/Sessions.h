#pragma once

#include "Sandbox/broker/BrokerClient.h"
#include "Sandbox/control/Layout.h"

namespace vantorel::sandbox {

inline constexpr auto kSessionCookie = "NEO_SES";

struct Session {
    Account account;
    QString clientKey;
    /// Absent for this computer.
    std::optional<QString> otherAddress;
    QDateTime signedIn;
    /// The value of the session cookie, and the password at the broker.
    QString token;
    /// Still good for a refresh, in case the answer with the new one never arrived.
    QString previousToken;
    bool isExpired = false;
    CODABLE(account, clientKey, otherAddress, signedIn, token, previousToken, isExpired)

    QString address() const;
};

/// This computer's address, as a service on the local network would see it.
QString localAddress();

/// Who is signed in where. The list is kept on disk, and the broker admits the live sessions alone.
class Sessions {
public:
    using Filter = std::function<bool(const Session&)>;

    Sessions(QString file, BrokerClient& broker);

    /// Replaces the session that this client had with the account.
    Session open(const Account& account, const QString& clientKey, std::optional<QString> otherAddress = {});
    /// Gives a session a new token. Nothing if the token is not of a session of this client.
    std::optional<Session> refresh(const QString& token, const QString& clientKey);
    std::optional<Session> live(const QString& token) const;

    void expire(const Filter& filter);
    /// Answers the sessions that were ended.
    QList<Session> end(const Filter& filter);

    const QList<Session>& all() const { return m_sessions; }

    static Filter withToken(const QString& token);

private:
    Session issueToken(Session session);

    QString m_file;
    BrokerClient& m_broker;
    QList<Session> m_sessions;
};

} // namespace vantorel::sandbox
