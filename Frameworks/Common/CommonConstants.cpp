#include "Common/CommonConstants.h"

#include "Common/Deployment.h"

namespace vantorel::CommonConstants {

std::optional<int> Phase::get()
{
    return Deployment::current().phase;
}

QString Phase::prefix(const char* alpha, const char* stage)
{
    return get() == 0 ? alpha : get() == 1 ? stage : "";
}

QString Onboarding::key(const QString& user)
{
    return "onboarding." + user;
}

QString Mottick::motticksHost()
{
    return Phase::prefix("alpha-", "stage-") + Deployment::current().statistics;
}

} // namespace vantorel::CommonConstants

QString vantorel::PemmickAPI::baseURL(const QString& phasePrefix)
{
    return "https://" + phasePrefix + Deployment::current().notice;
}
