#include "Platform/desktop/Bus.h"

#include <QDBusPendingCallWatcher>

#include <limits>

namespace vantorel {
namespace {

Task<QDBusMessage> send(QDBusMessage request)
{
    // The bus's own limit, kept by the wall clock, is waived: the one below is the only one, and it follows
    // the Scheduler's time.
    constexpr int kNoLimit = std::numeric_limits<int>::max();
    const QDBusPendingCallWatcher pending(QDBusConnection::sessionBus().asyncCall(request, kNoLimit));
    const Deferred<> ended;
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, [ended] { ended.resolve(); });
    Timer limit;
    limit.start(BusObject::kTimeLimit, [ended] { ended.resolve(); });
    if (!pending.isFinished()) // Without a bus it is, and no signal follows.
        co_await ended;

    if (!pending.isFinished())
        throw BusError({QDBusError::Timeout, request.service() + " does not answer"});
    if (pending.isError())
        throw BusError(pending.error());
    co_return pending.reply();
}

Task<QVariant> unwrapProperty(Task<QDBusMessage> reply)
{
    co_return argument<QDBusVariant>(co_await reply).variant();
}

} // namespace

BusError::BusError(const QDBusError& error)
    : Error(error.message())
    , type(error.type())
{}

QDBusMessage BusObject::message(const QString& method, const QVariantList& arguments) const
{
    QDBusMessage request = QDBusMessage::createMethodCall(service, path, interface, method);
    request.setArguments(arguments);
    return request;
}

Task<QDBusMessage> BusObject::call(const QString& method, const QVariantList& arguments) const
{
    return send(message(method, arguments));
}

Task<QVariant> BusObject::property(const QString& name) const
{
    const BusObject properties{service, path, "org.freedesktop.DBus.Properties"};
    return unwrapProperty(properties.call("Get", {interface, name}));
}

void BusObject::connect(const QString& signal, QObject* receiver, const char* slot) const
{
    QDBusConnection::sessionBus().connect(service, path, interface, signal, receiver, slot);
}

} // namespace vantorel
