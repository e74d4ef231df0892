#pragma once

#include "Networker/provider/MoyaProvider.h"
#include "Networker/provider/ResponsePipeline.h"

namespace vantorel {

/// A request and what is done to its results, for callers that compose instead of await. It does nothing
/// until it is subscribed to, and each subscriber causes a request of its own:
///
///     auto users = requestPublisher(provider, target).filterSuccessfulStatusCodes().map<UserResponse>();
///     auto stream = users.subscribe();
template <class Output>
class MoyaPublisher {
public:
    using Subscriber = typename Stream<Output>::Continuation;
    /// Yields the values. Its end is the end of the stream, and what it throws is the stream's failure.
    using Callback = std::function<Task<>(Subscriber)>;

    explicit MoyaPublisher(Callback callback)
        : m_callback(std::move(callback))
    {}

    /// Starts at once. The stream throws only `MoyaError`; dropping it aborts the request.
    Stream<Output> subscribe() const
    {
        Stream<Output> stream;
        stream.feedFrom(publish(m_callback, stream.continuation()));
        return stream;
    }

    /// `transform` answers an optional. Empty ones are dropped, and an error that it throws ends the stream.
    template <class Transform>
    auto tryCompactMap(Transform transform) const
    {
        using Next = MoyaPublisher<typename std::invoke_result_t<Transform, const Output&>::value_type>;
        return Next(
            [*this, transform](typename Next::Subscriber next) { return relay(*this, transform, next); });
    }

    auto tryMap(auto transform) const
    {
        return tryCompactMap(
            [transform](const Output& value) { return std::make_optional(transform(value)); });
    }

    // For a publisher of `Response`

    /// Both ends are included. Any other status fails; its body is not read.
    MoyaPublisher filter(int lowestStatusCode, int highestStatusCode) const
    {
        return tryMap([=](const Response& response) {
            if (response.statusCode < lowestStatusCode || response.statusCode > highestStatusCode)
                throw MoyaError(MoyaError::Kind::statusCode, response);
            return response;
        });
    }
    MoyaPublisher filter(int statusCode) const { return filter(statusCode, statusCode); }
    MoyaPublisher filterSuccessfulStatusCodes() const { return filter(200, 299); }
    MoyaPublisher filterSuccessfulStatusAndRedirectCodes() const { return filter(200, 399); }

    MoyaPublisher<QJsonValue> mapJSON(bool failsOnEmptyData = true) const
    {
        return tryMap([=](const Response& response) { return response.mapJSON(failsOnEmptyData); });
    }

    MoyaPublisher<QString> mapString(const std::optional<QString>& keyPath = {}) const
    {
        return tryMap([=](const Response& response) { return response.mapString(keyPath); });
    }

    template <class T>
    MoyaPublisher<T> map(const std::optional<QString>& keyPath = {}, bool failsOnEmptyData = true) const
    {
        return tryMap([=](const Response& response) { return response.map<T>(keyPath, failsOnEmptyData); });
    }

    template <class Image>
    MoyaPublisher<Image> mapImage() const
    {
        return tryMap([](const Response& response) { return response.mapImage<Image>(); });
    }

    MoyaPublisher<QJsonObject> mapResult() const { return tryMap(&vantorel::mapResult); }

    // For a publisher of `ProgressResponse`

    MoyaPublisher<Response> filterCompleted() const
    {
        return tryCompactMap([](const ProgressResponse& event) { return event.response; });
    }

    MoyaPublisher<double> filterProgress() const
    {
        return tryCompactMap([](const ProgressResponse& event) {
            return event.completed() ? std::nullopt : std::optional(event.progress());
        });
    }

private:
    static Task<> publish(Callback callback, Subscriber subscriber)
    {
        try {
            co_await callback(subscriber);
            subscriber.finish();
        } catch (const MoyaError&) {
            subscriber.finish(std::current_exception());
        } catch (...) {
            subscriber.finish(std::make_exception_ptr(
                MoyaError(MoyaError::Kind::underlying, std::nullopt, std::current_exception())));
        }
    }

    static Task<> relay(MoyaPublisher upstream, auto transform, auto subscriber)
    {
        auto stream = upstream.subscribe();
        while (const auto value = co_await stream.next()) {
            if (auto transformed = transform(*value))
                subscriber.yield(std::move(*transformed));
        }
    }

    Callback m_callback;
};

/// An answer of any status arrives as a value. `onUnauthorized` runs before a failure that says
/// "UNAUTHORIZED". If the provider is gone when someone subscribes, the stream ends without a value.
MoyaPublisher<Response> requestPublisher(const std::weak_ptr<const MoyaProvider>& provider,
                                         const TargetType& target,
                                         const std::function<void()>& onUnauthorized = {});
MoyaPublisher<ProgressResponse>
requestWithProgressPublisher(const std::weak_ptr<const MoyaProvider>& provider, const TargetType& target,
                             const std::function<void()>& onUnauthorized = {});

} // namespace vantorel
