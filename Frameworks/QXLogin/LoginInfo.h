#pragma once

#include "Platform/system/SyncDomain.h"

namespace vantorel {

/// A login. Its JSON form, which ends up in settings files, leaves the cookies out.
struct LoginInfo {
    struct User {
        /// What the user is shown as.
        QString name;
        QString userID;
        CODABLE(name, userID)

        bool operator==(const User&) const = default;
    };

    QString userKey;
    QString deviceKey;
    qint64 userNumber = 0;
    User user;
    /// True in a placeholder, behind which there is no session.
    bool isInactive = false;
    /// The user asked to stay signed in.
    bool keepLogin = false;
    /// The revision of the banner that the user closed last.
    std::optional<QString> bannerRevision;
    CODABLE(userKey, deviceKey, userNumber, user, isInactive, keepLogin, bannerRevision)

    /// Each as "name=value", followed by its attributes if it has any.
    QStringList cookies;

    bool operator==(const LoginInfo&) const = default;

    static LoginInfo placeholder(const QString& userID);

    /// One cookie a line.
    QString cookieText() const;
    /// The value of a Cookie header.
    QString cookieHeader() const;

    SyncDomain domain() const;
    /// Holds the place of a user's domain until that is registered.
    static SyncDomain dummy();
};

} // namespace vantorel
