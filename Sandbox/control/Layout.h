#pragma once

#include "Platform/system/Codable.h"

namespace vantorel::sandbox {

struct Account {
    /// What the user signs in with.
    QString userId;
    QString password;
    QString name;
    QString userKey;
    qint64 userNumber = 0;
    CODABLE(userId, password, name, userKey, userNumber)
};

/// Where the accounts' files are said to be.
inline constexpr qint64 kResourceLocation = 14102;

/// Items beneath these folders of a drive stand for those of the other kinds of drive.
inline constexpr auto kSharedFolders = "/Shared Folders/";
inline constexpr auto kCollaborativeDrives = "/Collaborative Drives/";
inline constexpr auto kMessageRooms = "/Message Rooms/";

/// The topic on which changes in a user's shared folders are pushed.
QString sharedFolderTopic(const QString& userId);

/// What the processes of a sandbox must know of each other. It stays the same from one start to the next.
struct Manifest {
    int servicePort = 0;
    int brokerPort = 0;
    /// Holds the sockets on which the processes take verbs.
    QString controlFolder;
    QList<Account> accounts;
    CODABLE(servicePort, brokerPort, controlFolder, accounts)

    QString serviceHost() const { return QString("localhost:%1").arg(servicePort); }
    std::optional<Account> account(const QString& userId) const;
};

/// A line of the service's journal.
struct ReceivedRequest {
    QString method;
    QString path;
    QMap<QString, QString> query;
    /// Empty unless the request came with the cookie of a live session.
    QString account;
    /// Empty for a file's content and for a password.
    QString body;
    CODABLE(method, path, query, account, body)
};

/// What lies where in a sandbox's folder.
class Layout {
public:
    explicit Layout(const QString& folder);

    const QString& folder() const { return m_folder; }
    QString file(const QString& name) const { return m_folder + '/' + name; }

    /// The application's `VANTOREL_HOME`. Nothing else here is the application's.
    QString home() const { return file("home"); }
    QString deployment() const { return file("deployment.ini"); }
    /// Goes first on the application's `PATH`.
    QString programs() const { return file("bin"); }
    QString tls() const { return file("tls"); }
    QString broker() const { return file("broker"); }
    QString uploads(const QString& userId) const { return file("service/drives/" + userId); }
    QString logArchives() const { return file("service/logs"); }
    /// What the verbs have set up. It outlives the service, but not the sandbox.
    QString conditions() const { return file("service/conditions.json"); }
    QString journal() const { return file("service/requests.jsonl"); }
    /// Every session cookie and transfer code so far, one a line, so that a leak can be searched for.
    QString issuedSecrets() const { return file("service/secrets"); }
    QString manifestFile() const { return file("sandbox.json"); }

    /// The variables that make a program part of this sandbox.
    QMap<QString, QString> environment() const;
    /// Sets them for this process and its children.
    void enter() const;

    /// Throws `Error` if no sandbox was ever started here.
    Manifest manifest() const;

private:
    QString m_folder;
};

} // namespace vantorel::sandbox
