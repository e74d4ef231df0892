#pragma once

#include "Networker/provider/Result.h"
#include "Platform/http/HttpSession.h"
#include "Platform/system/Codable.h"
#include "Platform/system/Stream.h"

namespace vantorel {

/// An answer, and the ways to read its body. Those named `map` throw `MoyaError`.
/// A key path is member names joined by dots.
struct Response : HttpResponse {
    /// An empty body that does not fail is null.
    QJsonValue mapJSON(bool failsOnEmptyData = true) const;
    QString mapString(const std::optional<QString>& keyPath = {}) const;

    /// A body that is empty, or has nothing at the key path, may be read as an empty object or array.
    template <class T>
    T map(const std::optional<QString>& keyPath = {}, bool failsOnEmptyData = true) const;

    /// For QImage, which a library without a GUI cannot name.
    template <class Image>
    Image mapImage() const;

    /// Absent unless the body is a JSON object.
    std::optional<QJsonObject> dictionary() const;
    /// Empty unless the body is a JSON object or array.
    QString prettyString() const;
    /// For the log: it holds neither headers nor body.
    QString description() const;

private:
    QJsonValue valueAt(const std::optional<QString>& keyPath, bool failsOnEmptyData) const;
};

/// Absent unless the bytes are UTF-8.
std::optional<QString> utf8Text(const QByteArray& bytes);

/// A request failed, or its answer could not be read.
class MoyaError : public Error {
public:
    enum class Kind {
        imageMapping,
        jsonMapping,
        stringMapping,
        objectMapping,
        statusCode,
        /// The transport failed with an `HttpError`, or the service refused with an `OblenBoxAPIError`.
        underlying,
        /// The target does not make a request, so nothing was sent.
        requestMapping,
    };

    MoyaError(Kind failure, std::optional<Response> answer, std::exception_ptr inner = nullptr);

    /// The inner error, if it is of that type.
    template <class Cause>
    std::optional<Cause> causeAs() const
    {
        try {
            if (cause)
                std::rethrow_exception(cause);
            return std::nullopt;
        } catch (const Cause& inner) {
            return inner;
        } catch (...) {
            return std::nullopt;
        }
    }

    Kind kind;
    std::optional<Response> response;
    std::exception_ptr cause;
};

/// One event of a transfer. The last one of a transfer that succeeds carries the response.
struct ProgressResponse {
    std::optional<HttpProgress> progressObject;
    std::optional<Response> response;

    bool completed() const { return response.has_value(); }
    /// From 0 to 1.
    double progress() const
    {
        return completed() ? 1 : progressObject.value_or(HttpProgress()).fractionCompleted();
    }
};

using RequestResult = Result<Response, MoyaError>;
using ProgressResult = Result<ProgressResponse, MoyaError>;

/// Progress, then the response or a failure; it never throws. Dropping it aborts the transfer.
using ProgressStream = Stream<ProgressResult>;

template <class T>
T Response::map(const std::optional<QString>& keyPath, bool failsOnEmptyData) const
{
    const QJsonValue json = valueAt(keyPath, failsOnEmptyData);
    try {
        if (!json.isUndefined())
            return decode<T>(json);
        return decode<T>(CodableRecord<T> ? QJsonValue(QJsonObject()) : QJsonValue(QJsonArray()));
    } catch (const DecodingError&) {
        throw MoyaError(MoyaError::Kind::objectMapping, *this, std::current_exception());
    }
}

template <class Image>
Image Response::mapImage() const
{
    Image image;
    if (!image.loadFromData(data))
        throw MoyaError(MoyaError::Kind::imageMapping, *this);
    return image;
}

} // namespace vantorel
