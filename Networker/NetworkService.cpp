#include "Networker/NetworkService.h"

#include "Common/Device.h"
#include "Common/NotificationName.h"
#include "Logger/Logger.h"

namespace vantorel {

NetworkService::NetworkService(const ServerConfiguration& config)
    : m_manager{.provider = makeProvider(CookieStorage::shared()), .config = config, .onUnauthorized = [] {
                    distributed(NotificationName::reauthorizeRequest);
                }}
{}

MoyaProvider NetworkService::makeProvider(std::shared_ptr<CookieStorage> cookieStorage)
{
    const HttpHeaders identity{{"User-Agent", Device::userAgent().toUtf8()},
                               {"x-addon-client-key", Device::clientKey().toUtf8()}};
    return {.session = {.headers = identity, .cookieStorage = std::move(cookieStorage)}};
}

void NetworkService::reloadCookies(std::shared_ptr<CookieStorage> storage)
{
    Logger::debug(LogCategory::network, "Update APIs with new cookies: "
                                            + QString::number(storage ? storage->cookies().size() : 0));
    m_manager.provider = makeProvider(std::move(storage));
}

} // namespace vantorel
