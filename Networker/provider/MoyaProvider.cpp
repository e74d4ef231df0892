#include "Networker/provider/MoyaProvider.h"

#include "Common/Deployment.h"

namespace vantorel {
namespace {

using EventHandler = std::function<void(const ProgressResponse&)>;

Result<HttpRequest, MoyaError> prepare(MoyaProvider& provider, const TargetType& target)
{
    try {
        provider.session.extraCa = Deployment::current().extraCa;
        HttpRequest request = target.urlRequest();
        for (const auto& plugin : std::as_const(provider.plugins))
            request = plugin->prepare(std::move(request), target);
        return request;
    } catch (const Error&) {
        return MoyaError(MoyaError::Kind::requestMapping, std::nullopt, std::current_exception());
    }
}

Task<RequestResult> transfer(HttpSession session, HttpRequest request, DownloadDestination destination,
                             ProgressHandler onProgress)
{
    try {
        co_return Response{co_await (destination ? session.download(request, destination, onProgress)
                                                 : session.send(request, onProgress))};
    } catch (const HttpError& error) {
        const auto partial = error.response ? std::optional(Response{*error.response}) : std::nullopt;
        co_return MoyaError(MoyaError::Kind::underlying, partial, std::current_exception());
    } catch (...) {
        // The caller's destination may throw anything, and a stream must still come to its end.
        co_return MoyaError(MoyaError::Kind::underlying, std::nullopt, std::current_exception());
    }
}

Task<RequestResult> send(MoyaProvider provider, TargetType target, EventHandler onEvent)
{
    const auto request = prepare(provider, target);
    for (const auto& plugin : std::as_const(provider.plugins)) {
        plugin->willSend(request.failure() ? std::nullopt : std::optional(request.get()),
                         provider.session.headers, target);
    }

    std::optional<HttpProgress> latest;
    const auto onProgress = [&](const HttpProgress& progress) {
        latest = progress;
        if (onEvent)
            onEvent({.progressObject = latest});
    };
    RequestResult result = request.failure() ? RequestResult(*request.failure())
                                             : co_await transfer(provider.session, request.get(),
                                                                 target.destination, onProgress);

    for (const auto& plugin : std::as_const(provider.plugins))
        plugin->didReceive(result, target);
    for (const auto& plugin : std::as_const(provider.plugins))
        result = plugin->process(std::move(result), target);
    if (onEvent && !result.failure())
        onEvent({latest, result.get()});
    co_return result;
}

} // namespace

Task<RequestResult> MoyaProvider::request(TargetType target, EventHandler onProgress) const
{
    return send(*this, std::move(target), std::move(onProgress));
}

} // namespace vantorel
