#include "Networker/models/Session.h"

#include "Common/Formats.h"

namespace vantorel {

QString ClientSession::loggedInDate() const
{
    const auto date = dateFrom(loggedInTime, DriveDateFormat::server);
    return date ? dateToString(*date, DriveDateFormat::display) : QString();
}

size_t qHash(const ClientSession& session, size_t seed)
{
    return qHashMulti(seed, session.clientKey, session.clientIp, session.loggedInTime);
}

} // namespace vantorel
