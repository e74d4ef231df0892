#pragma once

#include "Networker/provider/ResponsePipeline.h"

// The ways in which an operation reads the answer to its request.

namespace vantorel {

inline Task<Response> responseOf(Task<RequestResult> request)
{
    co_return (co_await request).get();
}

inline Task<QJsonObject> dictionaryOf(Task<RequestResult> request)
{
    co_return dictionaryResult(co_await request).get();
}

/// The whole body as a record. If it does not decode, `inPlaceOfError` is thrown, or else the decoder's
/// error.
template <class Record>
Task<Record> recordOf(Task<RequestResult> request, std::optional<OblenBoxAPIError> inPlaceOfError = {})
{
    const QJsonObject body = co_await dictionaryOf(std::move(request));
    try {
        co_return decode<Record>(body);
    } catch (const DecodingError&) {
        if (inPlaceOfError)
            throw *inPlaceOfError;
        throw;
    }
}

/// A member of the body that is a list of records.
template <class Record>
QList<Record> listIn(const QJsonObject& body, const QString& key)
{
    const QJsonValue list = body[key];
    if (!list.isArray()
        || !std::ranges::all_of(list.toArray(), [](const QJsonValue& each) { return each.isObject(); }))
        throw unparsedDictionary();
    return decode<QList<Record>>(list, CodingPath().member(key));
}

/// A member of the body whose decoding error is of no interest.
template <class T>
T valueIn(const QJsonObject& body, const QString& key, const QString& operation = {})
{
    try {
        return decode<T>(body[key]);
    } catch (const DecodingError&) {
        throw unparsedDictionary(operation);
    }
}

} // namespace vantorel
