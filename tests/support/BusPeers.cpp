#include "tests/support/BusPeers.h"

#include "tests/support/Testing.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QRegularExpression>

namespace vantorel::test {
namespace {

constexpr auto kBusConfiguration = R"(<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>)";

constexpr auto kDunstConfiguration = R"([global]
origin = bottom-left
markup = full
sort = false
stack_duplicates = false
icon_position = off
[stay]
timeout = 0
)";

QString writeBusConfiguration(const QTemporaryDir& folder)
{
    writeFile(folder.filePath("bus.conf"), QString(kBusConfiguration).arg(folder.filePath("bus")).toUtf8());
    return folder.filePath("bus.conf");
}

QVariant call(const QString& service, const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments)
{
    QDBusMessage request = QDBusMessage::createMethodCall(service, path, interface, method);
    request.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(request);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error((method + ": " + reply.errorMessage()).toStdString());
    return reply.arguments().value(0);
}

} // namespace

SessionBus::SessionBus()
    : m_daemon(
          {"dbus-daemon", {"--nofork", "--print-address", "--config-file", writeBusConfiguration(m_folder)}})
{
    m_daemon.await([this] { return m_daemon.output().endsWith('\n'); });
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_daemon.output().trimmed());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_daemon.output().trimmed());
}

QDBusConnection SessionBus::connectAs(const QString& name)
{
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    connection.registerService(name);
    return connection;
}

void SessionBus::announceWake()
{
    connectAs("org.freedesktop.login1")
        .send(QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                         "PrepareForSleep")
              << false);
}

BusService::BusService(QString name, ChildProcess::Command command)
    : m_name(std::move(name))
    , m_process(std::move(command))
{
    m_process.await([this] { return isOnBus(); });
}

void BusService::restart()
{
    kill();
    m_process.restart();
    m_process.await([this] { return isOnBus(); });
}

void BusService::kill()
{
    m_process.kill();
    blockUntil([this] { return !isOnBus(); }, [this] { return m_name + " stays on the bus"; });
}

bool BusService::isOnBus() const
{
    return QDBusConnection::sessionBus().interface()->servicePid(m_name).value() == uint(m_process.pid());
}

AccessibilityBus::AccessibilityBus()
    // It stops its own bus and registry as it goes.
    : BusService("org.a11y.Bus", {"/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"}, {}, SIGTERM})
{}

QString AccessibilityBus::address()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    return QDBusConnection::sessionBus().call(call).arguments().value(0).toString();
}

NotificationDaemon::NotificationDaemon()
    : BusService("org.freedesktop.Notifications", {"dunst", {"-print", "-config", "-"}, kDunstConfiguration})
{}

QList<NotificationDaemon::Notification> NotificationDaemon::received() const
{
    const QRegularExpression printed("\tsummary: '(.*?)'\n\tbody: '(.*?)'\n\ticon: ",
                                     QRegularExpression::DotMatchesEverythingOption);
    QList<Notification> notifications;
    for (const QRegularExpressionMatch& match : printed.globalMatch(QString::fromUtf8(m_process.output())))
        notifications.append({match.captured(1), match.captured(2)});
    return notifications;
}

QStringList NotificationDaemon::icons() const
{
    const QRegularExpression printed("\n\ticon: '(.*?)'\n");
    QStringList icons;
    for (const QRegularExpressionMatch& match : printed.globalMatch(QString::fromUtf8(m_process.output())))
        icons << match.captured(1);
    return icons;
}

void NotificationDaemon::clickNewest()
{
    const QString path = "/org/freedesktop/Notifications";
    const QString control = "org.dunstproject.cmd0";
    const auto count = [&](const char* property) {
        return call(m_name, path, "org.freedesktop.DBus.Properties", "Get", {control, property})
            .value<QDBusVariant>()
            .variant()
            .toUInt();
    };
    m_process.await([&] { return count("waitingLength") == 0 && count("displayedLength") > 0; });
    // dunst can be made to click only the first on the screen, which is also what it takes for the "last".
    while (count("displayedLength") > 1)
        call(m_name, path, control, "NotificationCloseLast", {});
    call(m_name, path, control, "NotificationAction", {0U});
    call(m_name, path, control, "NotificationCloseLast", {});
}

void NotificationDaemon::closeAll() const
{
    call(m_name, "/org/freedesktop/Notifications", "org.dunstproject.cmd0", "NotificationCloseAll", {});
}

void PrintTo(const NotificationDaemon::Notification& notification, std::ostream* out)
{
    *out << (notification.summary + ": " + notification.body).toStdString();
}

Keyring::Keyring()
    : BusService("org.freedesktop.secrets",
                 {"gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"}, "password"})
{}

void Keyring::lock()
{
    const QList<QDBusObjectPath> login{QDBusObjectPath("/org/freedesktop/secrets/collection/login")};
    call(m_name, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
         {QVariant::fromValue(login)});
}

} // namespace vantorel::test
