#include "Networker/provider/Response.h"

#include "Platform/system/StrictJson.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace vantorel {
namespace {

/// Qt reads only objects and arrays, so a bare value is read as the one element of an array.
QJsonValue parseAnyJson(const QByteArray& text)
{
    try {
        return parseJson(text);
    } catch (const DecodingError&) {
        // Only a text that is JSON already is wrapped, so that wrapping cannot make JSON of what is not.
        if (findJsonFault(text))
            throw;
        const QJsonArray wrapped = QJsonDocument::fromJson('[' + text + ']').array();
        if (wrapped.size() != 1)
            throw;
        return wrapped.first();
    }
}

QString logText(MoyaError::Kind kind, const std::optional<Response>& response,
                const std::exception_ptr& cause)
{
    static constexpr std::array kNames{"imageMapping", "jsonMapping", "stringMapping", "objectMapping",
                                       "statusCode",   "underlying",  "requestMapping"};
    QStringList details;
    if (cause)
        details << describe(cause);
    if (response)
        details << response->description();
    return kNames.at(static_cast<size_t>(kind)) + ('(' + details.join(", ") + ')');
}

} // namespace

QJsonValue Response::mapJSON(bool failsOnEmptyData) const
{
    if (data.isEmpty() && !failsOnEmptyData)
        return QJsonValue::Null;
    try {
        return parseAnyJson(data);
    } catch (const DecodingError&) {
        throw MoyaError(MoyaError::Kind::jsonMapping, *this, std::current_exception());
    }
}

QString Response::mapString(const std::optional<QString>& keyPath) const
{
    if (keyPath) {
        if (const QJsonValue value = valueAt(keyPath, false); value.isString())
            return value.toString();
    } else if (const auto text = utf8Text(data)) {
        return *text;
    }
    throw MoyaError(MoyaError::Kind::stringMapping, *this);
}

std::optional<QJsonObject> Response::dictionary() const
{
    if (findJsonFault(data))
        return std::nullopt;
    const auto document = QJsonDocument::fromJson(data);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

QString Response::prettyString() const
{
    if (findJsonFault(data))
        return {};
    return QJsonDocument::fromJson(data).toJson(QJsonDocument::Indented).trimmed();
}

QString Response::description() const
{
    return QString("Status Code: %1, Data Length: %2").arg(statusCode).arg(data.size());
}

QJsonValue Response::valueAt(const std::optional<QString>& keyPath, bool failsOnEmptyData) const
{
    if (data.isEmpty() && !failsOnEmptyData)
        return QJsonValue::Undefined;
    QJsonValue value = mapJSON();
    for (const QString& key : keyPath ? keyPath->split('.') : QStringList())
        value = value.toObject().value(key);
    if (value.isUndefined() && failsOnEmptyData)
        throw MoyaError(MoyaError::Kind::jsonMapping, *this);
    return value;
}

MoyaError::MoyaError(Kind failure, std::optional<Response> answer, std::exception_ptr inner)
    : Error(logText(failure, answer, inner))
    , kind(failure)
    , response(std::move(answer))
    , cause(std::move(inner))
{}

std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

} // namespace vantorel
