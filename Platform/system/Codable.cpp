#include "Platform/system/Codable.h"

#include "Platform/system/StrictJson.h"

#include <QJsonDocument>

#include <cmath>

namespace vantorel {
namespace {

QString nameOf(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Bool: return "a Boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Null: return "null";
    case QJsonValue::Undefined: break;
    }
    return "nothing";
}

} // namespace

QString CodingPath::toString() const
{
    if (!parent)
        return {};
    const QString above = parent->toString();
    if (index >= 0)
        return above + '[' + QString::number(index) + ']';
    return above.isEmpty() ? key.toString() : above + '.' + key.toString();
}

DecodingError::DecodingError(Kind failure, const CodingPath& at, const QString& detail)
    : Error(at.parent ? at.toString() + ": " + detail : detail)
    , kind(failure)
    , path(at.toString())
{}

QJsonValue parseJson(const QByteArray& text)
{
    // Qt's parser takes more than JSON, and what it lets through would travel on to the extension and the
    // log, so the text is held to the standard first.
    if (const auto fault = findJsonFault(text))
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QString("Not valid JSON: %1 at byte %2").arg(fault->reason).arg(fault->offset));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, "Not valid JSON: " + error.errorString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QByteArray jsonText(const QJsonValue& json)
{
    const auto document = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    return document.toJson(QJsonDocument::Compact);
}

void expectType(const QJsonValue& json, QJsonValue::Type type, const CodingPath& path)
{
    if (json.type() == type)
        return;
    using enum DecodingError::Kind;
    const auto kind = json.isUndefined() ? keyNotFound : json.isNull() ? valueNotFound : typeMismatch;
    throw DecodingError(kind, path, "Expected " + nameOf(type) + " but found " + nameOf(json.type()));
}

qint64 detail::decodeInteger(const QJsonValue& json, const CodingPath& path, qint64 lowest, qint64 highest)
{
    expectType(json, QJsonValue::Double, path);
    if (const double number = json.toDouble(); number != std::trunc(number))
        throw DecodingError(DecodingError::Kind::typeMismatch, path,
                            "Expected an integer but found a fraction");
    // toInteger answers its argument for a number that is not a 64-bit integer.
    const qint64 value = json.toInteger(0);
    if ((value == 0 && json.toInteger(1) == 1) || value < lowest || value > highest)
        throw DecodingError(DecodingError::Kind::dataCorrupted, path, "The number does not fit an integer");
    return value;
}

bool Coder<bool>::decode(const QJsonValue& json, const CodingPath& path)
{
    expectType(json, QJsonValue::Bool, path);
    return json.toBool();
}

double Coder<double>::decode(const QJsonValue& json, const CodingPath& path)
{
    expectType(json, QJsonValue::Double, path);
    return json.toDouble();
}

QString Coder<QString>::decode(const QJsonValue& json, const CodingPath& path)
{
    expectType(json, QJsonValue::String, path);
    return json.toString();
}

QDateTime Coder<QDateTime>::decode(const QJsonValue& json, const CodingPath& path)
{
    return QDateTime::fromMSecsSinceEpoch(Coder<qint64>::decode(json, path), Qt::UTC);
}

} // namespace vantorel
