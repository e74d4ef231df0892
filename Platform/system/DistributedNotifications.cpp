#include "Platform/system/DistributedNotifications.h"

#include "Platform/system/Folders.h"

#include <QDBusConnection>

namespace vantorel {
namespace {

constexpr auto kInterface = "com.vantorel.Notifications";
constexpr auto kSignal = "Posted";

QString objectPath()
{
    return "/com/vantorel/" + Folders::instanceName();
}

} // namespace

DistributedNotifications& DistributedNotifications::shared()
{
    static DistributedNotifications notifications;
    return notifications;
}

void DistributedNotifications::post(const QString& name, const QString& object)
{
    QDBusConnection::sessionBus().send(QDBusMessage::createSignal(objectPath(), kInterface, kSignal)
                                       << name << object);
    m_posted.send(name, object);
}

Subscription DistributedNotifications::observe(Handler handler)
{
    if (!m_isListening) {
        m_isListening = QDBusConnection::sessionBus().connect({}, objectPath(), kInterface, kSignal, this,
                                                              SLOT(receive(QString, QString, QDBusMessage)));
    }
    return m_posted.subscribe(std::move(handler));
}

void DistributedNotifications::receive(const QString& name, const QString& object,
                                       const QDBusMessage& message)
{
    if (message.service() != QDBusConnection::sessionBus().baseService())
        m_posted.send(name, object);
}

} // namespace vantorel
