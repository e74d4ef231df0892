#include "Networker/provider/ResponsePipeline.h"

#include "Logger/Logger.h"

namespace vantorel {
namespace {

using enum MoyaError::Kind;

/// Some hosts refuse a restricted address with status 200 and this code.
constexpr qint64 kIPRestrictedCode = 5202;

std::optional<QString> textIn(const std::optional<QJsonObject>& body, const QString& key)
{
    const QJsonValue value = body ? body->value(key) : QJsonValue();
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

MoyaError wrapped(MoyaError::Kind kind, const auto& cause, const Response& response)
{
    return {kind, response, std::make_exception_ptr(cause)};
}

QJsonObject objectIn(const Response& response, const QString& complaint)
{
    const QJsonValue json = response.mapJSON();
    if (!json.isObject())
        throw wrapped(objectMapping, OblenBoxAPIError::undefined(complaint), response);
    return json.toObject();
}

} // namespace

RequestResult filterSuccessfulStatusCodes(RequestResult result)
{
    if (result.failure() || result.get().isSuccess())
        return result;

    const Response& response = result.get();
    const auto body = response.dictionary();
    const auto code = textIn(body, "code");
    if (!code)
        return wrapped(objectMapping, MoyaError(statusCode, response), response);

    const OblenBoxAPIError error(*code, textIn(body, "description"));
    if (error.kind == OblenBoxAPIError::Kind::ipRestrict)
        networkErrorIPRestricted().send(error);
    return wrapped(underlying, error, response);
}

bool isUnauthorizedError(const MoyaError& error)
{
    return error.response && textIn(error.response->dictionary(), "code") == "UNAUTHORIZED";
}

Result<QJsonObject, OblenBoxAPIError> dictionaryResult(const RequestResult& result)
{
    if (const MoyaError* failure = result.failure()) {
        if (const auto named = failure->causeAs<OblenBoxAPIError>(); named && failure->kind == underlying)
            return *named;
        OblenBoxAPIError error = OblenBoxAPIError::undefined("Failed to parse error", describe(*failure));
        error.underlying = std::make_exception_ptr(*failure);
        return error;
    }
    const QJsonValue json = result.get().mapJSON();
    if (!json.isObject())
        throw unparsedDictionary();
    return json.toObject();
}

QJsonObject mapResult(const Response& response)
{
    if (response.statusCode == 200) {
        QJsonObject body = objectIn(response, "Failed to parse response");
        if (body.value("code").toInteger() == kIPRestrictedCode)
            throw wrapped(underlying, OblenBoxAPIError("IP_ADDRESS_RESTRICTED", textIn(body, "description")),
                          response);
        return body;
    }

    Logger::error(LogCategory::network, "Map result error: " + response.description());
    const QJsonObject body = objectIn(response, "Failed to parse error response");
    if (const auto code = textIn(body, "code"))
        throw wrapped(underlying, OblenBoxAPIError(*code, std::nullopt), response);
    throw wrapped(objectMapping,
                  OblenBoxAPIError::undefined("Failed to parse error response code " + jsonText(body)),
                  response);
}

OblenBoxAPIError unparsedDictionary(const QString& operation)
{
    return OblenBoxAPIError::undefined((operation.isEmpty() ? "" : operation + ": ")
                                       + "Failed to parse dictionary");
}

} // namespace vantorel
