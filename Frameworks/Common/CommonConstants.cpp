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

} // namespace vantorel::CommonConstants
