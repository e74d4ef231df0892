#include "Networker/NetworkManager.h"

#include "Networker/provider/ResponsePipeline.h"

namespace vantorel {
namespace {

/// A task that has been cancelled while it was running ends here.
Task<> cancellationPoint()
{
    co_return;
}

Task<RequestResult> send(NetworkManager manager, TargetType target, ProgressStream::Continuation events = {})
{
    target.config = manager.config;

    // The event that completes a transfer waits until its status has passed.
    std::optional<HttpProgress> progress;
    const auto onEvent = [&](const ProgressResponse& event) {
        progress = event.progressObject;
        if (!event.completed())
            events.yield(event);
    };
    const RequestResult answer = co_await manager.provider.request(std::move(target), onEvent);
    const RequestResult result =
        handleUnauthorized(filterSuccessfulStatusCodes(answer), manager.onUnauthorized);
    // Whoever heard of a refusal may have ended the login, and with it the caller that waits for us.
    co_await cancellationPoint();

    events.yield(result.failure() ? ProgressResult(*result.failure())
                                  : ProgressResponse{progress, result.get()});
    events.finish();
    co_return result;
}

Task<> feed(Task<RequestResult> request)
{
    co_await request;
}

} // namespace

Task<RequestResult> NetworkManager::request(TargetType target) const
{
    return send(*this, std::move(target));
}

ProgressStream NetworkManager::requestWithProgress(TargetType target) const
{
    ProgressStream stream;
    stream.feedFrom(feed(send(*this, std::move(target), stream.continuation())));
    return stream;
}

} // namespace vantorel
