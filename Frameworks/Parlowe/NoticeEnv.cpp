#include "Parlowe/NoticeEnv.h"

#include "Common/CommonConstants.h"
#include "Common/Deployment.h"
#include "Common/Device.h"

namespace vantorel {

NoticeEnv& NoticeEnv::shared()
{
    static NoticeEnv environment;
    return environment;
}

HttpSession NoticeEnv::session()
{
    return {.extraCa = Deployment::current().extraCa,
            .headers = {{"User-Agent", Device::userAgent().toUtf8()}}};
}

HttpRequest NoticeEnv::request(const QUrl& location) const
{
    const QUrl host(PemmickAPI::baseURL(CommonConstants::Phase::prefix("alpha-", "stage-")));
    HttpRequest request{.url = host.resolved(location)};
    const bool isNoticeHost =
        request.url.scheme() == host.scheme() && request.url.authority() == host.authority();
    if (const QString cookies = cookie(); isNoticeHost && !cookies.isEmpty())
        request.headers.set("Cookie", cookies.toUtf8());
    return request;
}

} // namespace vantorel
