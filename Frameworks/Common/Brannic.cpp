#include "Common/Brannic.h"

#include "Common/CommonConstants.h"
#include "Common/Device.h"

namespace vantorel {

BrannicConstants::AppConfig BrannicConstants::AppConfig::current()
{
    return {.appId = "vantorel-desktop"};
}

QString BrannicDeviceInfo::getUserAgent(const QString& appVersion)
{
    return QString("%1/%2 (Linux %3)").arg(CommonConstants::App::name, appVersion, Device::systemVersion());
}

BrannicEvent BrannicRequestBuilder::screenEvent(const QString& kind, const QString& screenName,
                                                const QString& category, const QString& action)
{
    return {kind, screenName, category, action, QDateTime::currentDateTimeUtc()};
}

BrannicRequest BrannicRequestBuilder::request(const QList<BrannicEvent>& events) const
{
    const BrannicDeviceInfo device{Device::systemName(), Device::systemVersion(), Device::currentLanguage()};
    return {config.appId, appVersion, isDebug, device, events};
}

} // namespace vantorel
