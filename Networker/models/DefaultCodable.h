#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

template <class Strategy>
concept DefaultCodableStrategy = requires {
    { Strategy::defaultValue() } -> std::same_as<typename Strategy::RawValue>;
};

/// A field that takes the strategy's default when it is missing, null or of the wrong type, where a plain
/// field would fail its record.
template <DefaultCodableStrategy Strategy>
struct DefaultCodable {
    typename Strategy::RawValue wrappedValue = Strategy::defaultValue();

    bool operator==(const DefaultCodable&) const = default;
    friend size_t qHash(const DefaultCodable& field, size_t seed = 0)
    {
        return qHash(field.wrappedValue, seed);
    }
};

template <class Strategy>
struct Coder<DefaultCodable<Strategy>> {
    static DefaultCodable<Strategy> decode(const QJsonValue& json, const CodingPath& path)
    {
        // Most files come without their defaulted field, and an exception for each would be slow.
        if (json.isUndefined() || json.isNull())
            return {};
        try {
            return {vantorel::decode<typename Strategy::RawValue>(json, path)};
        } catch (const DecodingError&) {
            return {};
        }
    }
    static QJsonValue encode(const DefaultCodable<Strategy>& field)
    {
        return vantorel::encode(field.wrappedValue);
    }
};

/// The strategy whose default is a `T` made of `arguments`.
template <class T, auto... arguments>
struct DefaultValueStrategy {
    using RawValue = T;
    static T defaultValue() { return T{arguments...}; }
};

using DefaultFalseStrategy = DefaultValueStrategy<bool, false>;
using DefaultTrueStrategy = DefaultValueStrategy<bool, true>;
using DefaultEmptyStringStrategy = DefaultValueStrategy<QString>;
template <class Element>
using DefaultEmptyArrayStrategy = DefaultValueStrategy<QList<Element>>;
using DefaultZeroStrategy = DefaultValueStrategy<qint64, 0>;
using DefaultZeroWithInt64Strategy = DefaultZeroStrategy;
using DefaultZeroWithDoubleStrategy = DefaultValueStrategy<double, 0>;

} // namespace vantorel
