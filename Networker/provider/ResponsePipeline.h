#pragma once

#include "Networker/OblenBoxAPIError.h"
#include "Networker/provider/Response.h"

// The steps between a provider's result and what an operation's caller gets.

namespace vantorel {

/// Turns a status outside 200 to 299 into a failure, whose cause is the service's error if the body names
/// one. An IP restriction is also sent on `networkErrorIPRestricted`.
RequestResult filterSuccessfulStatusCodes(RequestResult result);

/// Whether the error carries an answer with the code "UNAUTHORIZED", whatever its status.
bool isUnauthorizedError(const MoyaError& error);

template <class Value>
Result<Value, MoyaError> handleUnauthorized(Result<Value, MoyaError> result,
                                            const std::function<void()>& onUnauthorized)
{
    if (onUnauthorized && result.failure() && isUnauthorizedError(*result.failure()))
        onUnauthorized();
    return result;
}

/// The body, or the service's error. Throws if a successful body is not a JSON object.
Result<QJsonObject, OblenBoxAPIError> dictionaryResult(const RequestResult& result);

/// The body of an answer with status 200, for the publishers. Throws `MoyaError`, and sends no notification.
QJsonObject mapResult(const Response& response);

/// The error for a body that is not as expected; `operation` goes before its text.
OblenBoxAPIError unparsedDictionary(const QString& operation = {});

} // namespace vantorel
