#include "Parlowe/NoticeEnv.h"

#include "Common/CommonConstants.h"
#include "Common/Deployment.h"

namespace vantorel {

NoticeEnv& NoticeEnv::shared()
{
    static NoticeEnv environment;
    return environment;
}

QUrl NoticeEnv::host()
{
    return QUrl("https://" + CommonConstants::Phase::prefix("alpha-", "stage-")
                + Deployment::current().notice);
}

} // namespace vantorel
