#pragma once

#include "Common/SyncMessage.h"
#include "Parlowe/NoticeItem.h"
#include "Sandbox/control/Verbs.h"
#include "Sandbox/service/Http.h"
#include "Sandbox/service/Sessions.h"
#include "Sandbox/service/Storage.h"

#include <QFile>

namespace vantorel::sandbox {

inline constexpr qint64 kTenant = 400100;
inline constexpr auto kCompany = "Example Works";

/// How the verbs have set the service up.
struct Conditions {
    /// The account that verbs concern: the one that signed in last.
    QString currentUser;
    QStringList restrictedUsers;
    /// Their access check answers that they may no longer have any.
    QStringList deniedUsers;
    bool allowsAutoLogin = true;
    bool answersServiceFunction = true;
    bool refusesUploads = false;
    qint64 uploadDelay = 0;
    QStringList failingPaths;
    QString banner = "off";
    qint64 bannerRevision = 0;
    QList<NoticeItem> notices;
    QString package = "intact";
    CODABLE(currentUser, restrictedUsers, deniedUsers, allowsAutoLogin, answersServiceFunction,
            refusesUploads, uploadDelay, failingPaths, banner, bannerRevision, notices, package)
};

/// Every host of a deployment on one port. Its files are: Service.cpp for the way of a request,
/// Accounts.cpp, Drive.cpp and Pages.cpp for the answers, and ServiceVerbs.cpp.
class Service {
public:
    /// Starts listening. Throws `Error`.
    explicit Service(const Layout& layout);

private:
    /// A request on its way to its handler.
    struct Call : Request {
        /// What stood in the path where the route has a *.
        QString id;
        std::optional<Session> session;
    };

    Task<Answer> receive(Request request);
    Answer route(Call call);
    void record(const Call& call);
    void saveConditions();
    QString address(const QString& path) const { return "https://" + m_manifest.serviceHost() + path; }

    Answer welcome(const Session& session);
    Answer signIn(const Call& call);
    Answer refresh(const Call& call);
    Answer signOut(const Call& call);
    Answer userInfo(const Call& call);
    Answer checkAcl(const Call& call);
    Answer listSessions(const Call& call);
    Answer kickOut(const Call& call);
    Answer transferCode(const Call& call);
    Answer transfer(const Call& call);

    Answer quota(const Call& call);
    Answer listFolder(const Call& call);
    Answer createFolder(const Call& call);
    Answer checkUpload(const Call& call);
    Answer upload(const Call& call);
    Answer download(const Call& call);
    Answer lock(const Call& call);
    Answer lockInfo(const Call& call);
    Answer unlock(const Call& call);
    Answer storeLog(const Call& call);
    Storage driveOf(const Account& account) const { return Storage(m_layout.uploads(account.userId)); }

    Answer banners(const Call& call);
    Answer bannerPage(const Call& call);
    Answer notices(const Call& call);
    Answer package(const Call& call);
    Answer acknowledge(const Call& call);
    Answer page(const Call& call);
    static QByteArray packageContent();

    Task<QString> carryOut(QString verb, QStringList arguments);
    Account currentAccount() const;
    /// Throws `Error` if it would find no session.
    Sessions::Filter thisComputer() const;
    void push(const Account& account, SyncMessage message);
    void pushItemChange(const QString& kind, const QString& name);
    void pushKickOut(const Session& session, std::optional<MqttMessageDetail> detail);
    void setAutoLogin(const QString& setting);
    void setOtherDevices(qint64 count);
    void saveRivalVersion(const QString& path);
    void publishBanner(const QString& kind);
    void publishNotice(const QString& title);
    void offerUpdate(const QString& kind, const QString& package);
    void setFailing(const QString& pattern, bool isFailing);
    void release(const QString& pattern);
    QString describeSessions() const;

    Layout m_layout;
    Manifest m_manifest;
    Certificates m_certificates;
    BrokerClient m_broker;
    Sessions m_sessions;
    Conditions m_conditions;
    QFile m_journal;
    /// The answers that wait, by the pattern that holds them.
    QMap<QString, QList<Deferred<>>> m_held;
    /// The token of the session that each stands for.
    QHash<QString, QString> m_transferCodes;
    /// When each was taken, by user and item.
    QHash<std::pair<QString, QString>, QDateTime> m_locks;
    VerbServer m_verbs;
};

} // namespace vantorel::sandbox
