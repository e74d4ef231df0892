#include "Platform/desktop/SystemEvents.h"

#include <QDBusConnection>

namespace vantorel {

SystemEvents::SystemEvents()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    bus.connect("org.freedesktop.locale1", "/org/freedesktop/locale1", "org.freedesktop.DBus.Properties",
                "PropertiesChanged", this, SLOT(localeSettingsChanged(QString, QVariantMap, QStringList)));
}

void SystemEvents::prepareForSleep(bool isGoingToSleep)
{
    if (!isGoingToSleep)
        didWake.send();
}

void SystemEvents::localeSettingsChanged(const QString&, const QVariantMap& changed,
                                         const QStringList& invalidated)
{
    // The same service announces the keyboard layout.
    if (changed.contains("Locale") || invalidated.contains("Locale"))
        localeChanged.send();
}

} // namespace vantorel
