#include "Platform/desktop/SystemEvents.h"

#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace vantorel::test {
namespace {

TEST(SystemEventsTest, ReportsAWakeAndANewLocaleButNotTheirNeighbours)
{
    // Both services are there before anybody listens, as they are on a running system.
    const QDBusConnection login = SessionBus::connectAs("org.freedesktop.login1");
    const QDBusConnection locale = SessionBus::connectAs("org.freedesktop.locale1");
    SystemEvents events;
    QStringList heard;
    events.didWake.subscribe(&events, [&] { heard << "wake"; });
    events.localeChanged.subscribe(&events, [&] { heard << "locale"; });
    QDBusConnection::systemBus().interface()->isServiceRegistered(
        "org.freedesktop.login1"); // Subscribed now.

    login.send(QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                          "PrepareForSleep")
               << true);
    SessionBus::announceWake();
    for (const char* property : {"X11Layout", "Locale"}) {
        locale.send(QDBusMessage::createSignal("/org/freedesktop/locale1", "org.freedesktop.DBus.Properties",
                                               "PropertiesChanged")
                    << "org.freedesktop.locale1" << QVariantMap{{property, "ja"}} << QStringList());
    }
    ASSERT_EVENTUALLY(heard.size() >= 2);
    settle();
    EXPECT_THAT(heard, testing::UnorderedElementsAre("wake", "locale"));
}

} // namespace
} // namespace vantorel::test
