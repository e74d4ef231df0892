#pragma once

#include "Platform/system/Error.h"
#include "Platform/system/Scheduler.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

#include <tuple>

namespace vantorel {

class BusError : public Error {
public:
    explicit BusError(const QDBusError& error);

    QDBusError::ErrorType type;
};

/// An interface of another program's object on the user's bus. Unlike `QDBusInterface` it never blocks.
struct BusObject {
    static constexpr Duration kTimeLimit = 10s;

    QString service;
    QString path;
    QString interface;

    QDBusMessage message(const QString& method, const QVariantList& arguments = {}) const;

    /// Answers the reply, or throws `BusError`.
    Task<QDBusMessage> call(const QString& method, const QVariantList& arguments = {}) const;
    Task<QVariant> property(const QString& name) const;

    /// For as long as `receiver` lives.
    void connect(const QString& signal, QObject* receiver, const char* slot) const;
};

/// An argument of a reply; an empty value if the peer has sent something else.
template <class T>
T argument(const QDBusMessage& reply, qsizetype index = 0)
{
    return qdbus_cast<T>(reply.arguments().value(index));
}

/// Lists the members that a struct has on the bus.
#define BUS_FIELDS(...)                                                                                      \
    auto busFields()                                                                                         \
    {                                                                                                        \
        return std::tie(__VA_ARGS__);                                                                        \
    }

template <class T>
concept BusStructure = requires(T value) { value.busFields(); };

template <BusStructure T>
QDBusArgument& operator<<(QDBusArgument& out, T value)
{
    out.beginStructure();
    std::apply([&](const auto&... fields) { (out << ... << fields); }, value.busFields());
    out.endStructure();
    return out;
}

template <BusStructure T>
const QDBusArgument& operator>>(const QDBusArgument& in, T& value)
{
    in.beginStructure();
    std::apply([&](auto&... fields) { (in >> ... >> fields); }, value.busFields());
    in.endStructure();
    return in; // NOLINT(bugprone-return-const-ref-from-parameter): the form that Qt requires
}

} // namespace vantorel
