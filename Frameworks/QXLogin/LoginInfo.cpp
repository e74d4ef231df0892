#include "QXLogin/LoginInfo.h"

namespace vantorel {

LoginInfo LoginInfo::placeholder(const QString& userID)
{
    return {.user = {.userID = userID}, .isInactive = true};
}

QString LoginInfo::cookieText() const
{
    return cookies.join('\n');
}

QString LoginInfo::cookieHeader() const
{
    QStringList pairs;
    for (const QString& cookie : cookies)
        pairs << cookie.section(';', 0, 0).trimmed();
    return pairs.join("; ");
}

SyncDomain LoginInfo::domain() const
{
    return {user.userID, user.name.isEmpty() ? user.userID : user.name};
}

SyncDomain LoginInfo::dummy()
{
    return {.identifier = "placeholder"};
}

} // namespace vantorel
