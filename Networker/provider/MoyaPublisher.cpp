#include "Networker/provider/MoyaPublisher.h"

namespace vantorel {
namespace {

Task<> publishEvents(std::weak_ptr<const MoyaProvider> provider, TargetType target,
                     std::function<void()> onUnauthorized,
                     MoyaPublisher<ProgressResponse>::Subscriber subscriber)
{
    if (provider.expired())
        co_return;
    auto request =
        provider.lock()->request(target, [&](const ProgressResponse& event) { subscriber.yield(event); });
    handleUnauthorized(co_await request, onUnauthorized).get();
}

} // namespace

MoyaPublisher<Response> requestPublisher(const std::weak_ptr<const MoyaProvider>& provider,
                                         const TargetType& target,
                                         const std::function<void()>& onUnauthorized)
{
    return requestWithProgressPublisher(provider, target, onUnauthorized).filterCompleted();
}

MoyaPublisher<ProgressResponse>
requestWithProgressPublisher(const std::weak_ptr<const MoyaProvider>& provider, const TargetType& target,
                             const std::function<void()>& onUnauthorized)
{
    return MoyaPublisher<ProgressResponse>(std::bind_front(publishEvents, provider, target, onUnauthorized));
}

} // namespace vantorel
