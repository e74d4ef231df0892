#pragma once

#include "Platform/system/Error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>

#include <array>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

/// Lists the fields of a record once; decoding, encoding and the key path of an error all come from it.
/// A field is required unless it is a `std::optional`, and its key is its name.
#define CODABLE(...)                                                                                         \
    static constexpr std::string_view codingKeys = #__VA_ARGS__;                                             \
    auto codingFields()                                                                                      \
    {                                                                                                        \
        return std::tie(__VA_ARGS__);                                                                        \
    }                                                                                                        \
    auto codingFields() const                                                                                \
    {                                                                                                        \
        return std::tie(__VA_ARGS__);                                                                        \
    }

namespace vantorel {

/// Where the value being decoded lies. It lives on the stack and becomes text only for an error.
struct CodingPath {
    const CodingPath* parent = nullptr;
    QAnyStringView key;
    qsizetype index = -1;

    CodingPath member(QAnyStringView name) const { return {this, name}; }
    CodingPath element(qsizetype position) const { return {this, {}, position}; }

    /// For example "files[3].owner.name".
    QString toString() const;
};

class DecodingError : public Error {
public:
    enum class Kind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind failure, const CodingPath& at, const QString& detail);

    Kind kind;
    QString path;
};

/// Specialise this for a type with a wire form of its own:
///
///     static T decode(const QJsonValue& json, const CodingPath& path);   // `json` is undefined if missing
///     static QJsonValue encode(const T& value);                          // undefined leaves the key out
template <class T>
struct Coder;

template <class T>
T decode(const QJsonValue& json, const CodingPath& path = {})
{
    return Coder<T>::decode(json, path);
}

template <class T>
QJsonValue encode(const T& value)
{
    return Coder<T>::encode(value);
}

/// Parses an object or an array, which must be JSON as the standard has it. Throws `DecodingError`.
QJsonValue parseJson(const QByteArray& text);

/// The compact text of an object or an array.
QByteArray jsonText(const QJsonValue& json);

template <class T>
T fromJson(const QByteArray& text)
{
    return decode<T>(parseJson(text));
}

template <class T>
QByteArray toJson(const T& value)
{
    return jsonText(encode(value));
}

/// Throws the `DecodingError` that fits unless `json` is of that type.
void expectType(const QJsonValue& json, QJsonValue::Type type, const CodingPath& path);

/// An enumeration travels as text if a function `constexpr auto rawValues(Enum)` beside it answers a
/// table of these.
template <class Enum>
struct RawValue {
    Enum value;
    const char* text;
};

template <class Enum>
concept TextEnum = std::is_enum_v<Enum> && requires(Enum value) { rawValues(value); };

template <TextEnum Enum>
QString rawValue(Enum value)
{
    for (const auto& entry : rawValues(Enum{})) {
        if (entry.value == value)
            return QString::fromLatin1(entry.text);
    }
    return {};
}

template <TextEnum Enum>
std::optional<Enum> fromRawValue(const QString& text)
{
    for (const auto& entry : rawValues(Enum{})) {
        if (text == QLatin1StringView(entry.text))
            return entry.value;
    }
    return std::nullopt;
}

namespace detail {

qint64 decodeInteger(const QJsonValue& json, const CodingPath& path, qint64 lowest, qint64 highest);

template <class Record>
constexpr auto kKeys = [] {
    std::array<QLatin1StringView, std::tuple_size_v<decltype(std::declval<Record>().codingFields())>> keys;
    std::string_view rest = Record::codingKeys;
    for (auto& key : keys) {
        rest.remove_prefix(rest.find_first_not_of(", "));
        const std::string_view name = rest.substr(0, rest.find_first_of(", "));
        key = QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
        rest.remove_prefix(name.size());
    }
    return keys;
}();

} // namespace detail

/// Calls `visit(key, field)` for each field of a record, in order.
template <class Record>
void forEachField(Record& record, auto visit)
{
    auto key = detail::kKeys<std::remove_const_t<Record>>.begin();
    std::apply([&](auto&... fields) { (visit(*key++, fields), ...); }, record.codingFields());
}

template <class T>
concept CodableRecord = requires { T::codingKeys; };

template <CodableRecord Record>
struct Coder<Record> {
    static Record decode(const QJsonValue& json, const CodingPath& path)
    {
        expectType(json, QJsonValue::Object, path);
        const QJsonObject object = json.toObject();
        Record record;
        forEachField(record, [&]<class Field>(QLatin1StringView key, Field& field) {
            field = Coder<Field>::decode(object.value(key), path.member(key));
        });
        return record;
    }

    static QJsonValue encode(const Record& record)
    {
        QJsonObject object;
        forEachField(record, [&](QLatin1StringView key, const auto& field) {
            object.insert(key, vantorel::encode(field));
        });
        return object;
    }
};

template <>
struct Coder<bool> {
    static bool decode(const QJsonValue& json, const CodingPath& path);
    static QJsonValue encode(bool value) { return value; }
};

template <>
struct Coder<double> {
    static double decode(const QJsonValue& json, const CodingPath& path);
    static QJsonValue encode(double value) { return value; }
};

template <>
struct Coder<QString> {
    static QString decode(const QJsonValue& json, const CodingPath& path);
    static QJsonValue encode(const QString& value) { return value; }
};

/// Milliseconds since the epoch.
template <>
struct Coder<QDateTime> {
    static QDateTime decode(const QJsonValue& json, const CodingPath& path);
    static QJsonValue encode(const QDateTime& value) { return value.toMSecsSinceEpoch(); }
};

template <std::signed_integral Integer>
struct Coder<Integer> {
    static Integer decode(const QJsonValue& json, const CodingPath& path)
    {
        using Limits = std::numeric_limits<Integer>;
        return static_cast<Integer>(detail::decodeInteger(json, path, Limits::min(), Limits::max()));
    }
    static QJsonValue encode(Integer value) { return static_cast<qint64>(value); }
};

template <TextEnum Enum>
struct Coder<Enum> {
    static Enum decode(const QJsonValue& json, const CodingPath& path)
    {
        const QString text = Coder<QString>::decode(json, path);
        if (const auto value = fromRawValue<Enum>(text))
            return *value;
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Unknown value \"" + text.left(80) + '"');
    }
    static QJsonValue encode(Enum value) { return rawValue(value); }
};

/// The `Coder` of an enumeration that the other side may extend: an unknown text becomes `fallback`.
template <TextEnum auto fallback>
struct OpenEnumCoder {
    using Enum = decltype(fallback);
    static Enum decode(const QJsonValue& json, const CodingPath& path)
    {
        return fromRawValue<Enum>(Coder<QString>::decode(json, path)).value_or(fallback);
    }
    static QJsonValue encode(Enum value) { return rawValue(value); }
};

/// The `Coder` of an enumeration that travels as its number. Only the given cases decode.
template <auto first, auto... others>
struct IntegerEnumCoder {
    using Enum = decltype(first);
    static std::optional<Enum> fromNumber(qint64 number)
    {
        for (const Enum value : {first, others...}) {
            if (static_cast<qint64>(value) == number)
                return value;
        }
        return std::nullopt;
    }
    static Enum decode(const QJsonValue& json, const CodingPath& path)
    {
        const qint64 number = Coder<qint64>::decode(json, path);
        if (const auto value = fromNumber(number))
            return *value;
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Unknown value " + QString::number(number));
    }
    static QJsonValue encode(Enum value) { return static_cast<qint64>(value); }
};

template <class T>
struct Coder<std::optional<T>> {
    static std::optional<T> decode(const QJsonValue& json, const CodingPath& path)
    {
        if (json.isUndefined() || json.isNull())
            return std::nullopt;
        return Coder<T>::decode(json, path);
    }
    static QJsonValue encode(const std::optional<T>& value)
    {
        return value ? Coder<T>::encode(*value) : QJsonValue(QJsonValue::Undefined);
    }
};

template <class T>
struct Coder<QList<T>> {
    static QList<T> decode(const QJsonValue& json, const CodingPath& path)
    {
        expectType(json, QJsonValue::Array, path);
        const QJsonArray array = json.toArray();
        QList<T> list;
        list.reserve(array.size());
        for (qsizetype index = 0; index < array.size(); ++index)
            list.append(Coder<T>::decode(array.at(index), path.element(index)));
        return list;
    }

    static QJsonValue encode(const QList<T>& list)
    {
        QJsonArray array;
        for (const T& element : list)
            array.append(Coder<T>::encode(element));
        return array;
    }
};

template <class T>
struct Coder<QMap<QString, T>> {
    static QMap<QString, T> decode(const QJsonValue& json, const CodingPath& path)
    {
        expectType(json, QJsonValue::Object, path);
        const QJsonObject object = json.toObject();
        QMap<QString, T> map;
        for (const QString& key : object.keys())
            map.insert(key, Coder<T>::decode(object.value(key), path.member(key)));
        return map;
    }

    static QJsonValue encode(const QMap<QString, T>& map)
    {
        QJsonObject object;
        for (const auto& [key, value] : map.asKeyValueRange()) {
            // Unlike a record's field, an entry without a value is still an entry.
            const QJsonValue json = Coder<T>::encode(value);
            object.insert(key, json.isUndefined() ? QJsonValue() : json);
        }
        return object;
    }
};

} // namespace vantorel
