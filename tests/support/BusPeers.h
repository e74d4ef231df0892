#pragma once

#include "tests/support/ChildProcess.h"

#include <QDBusConnection>

// Real desktop services of a test's own. Each is ready when its constructor or `restart` returns.

namespace vantorel::test {

/// A private bus, which becomes the session bus and the system bus of this process and its children.
/// It activates nothing. Make it before the application object.
class SessionBus {
public:
    SessionBus();

    /// A further connection, on which a test can play another program.
    static QDBusConnection connectAs(const QString& name);

    /// Announces what logind announces after a sleep.
    static void announceWake();

private:
    QTemporaryDir m_folder;
    ChildProcess m_daemon;
};

/// A program that owns a name on the bus.
class BusService {
public:
    void restart();
    void kill();
    void freeze() { m_process.freeze(); }
    void thaw() { m_process.thaw(); }

protected:
    BusService(QString name, ChildProcess::Command command);

    QString m_name;
    ChildProcess m_process;

private:
    bool isOnBus() const;
};

/// dunst, which needs a display. Notifications stay until they are clicked.
class NotificationDaemon : public BusService {
public:
    struct Notification {
        QString summary;
        /// As it was sent: markup, with "<" as "&lt;".
        QString body;
        bool operator==(const Notification&) const = default;
    };

    NotificationDaemon();

    /// Since the last start, the oldest first.
    QList<Notification> received() const;
    /// The icon that each of those named, as a theme's name or a file.
    QStringList icons() const;

    /// Clicks the newest of those on the screen, and clears the screen.
    void clickNewest();
    /// Closes those on the screen, as a person does who has read them.
    void closeAll() const;
};

void PrintTo(const NotificationDaemon::Notification& notification, std::ostream* out);

/// The accessibility bus with its registry, as a desktop starts them for a screen reader.
class AccessibilityBus : public BusService {
public:
    AccessibilityBus();

    /// The address of the bus on which programs and screen readers meet.
    static QString address();
};

/// gnome-keyring, unlocked, with its files in the home folder.
class Keyring : public BusService {
public:
    Keyring();

    /// Nobody is there to type the password: it stays locked until `restart`.
    void lock();
};

} // namespace vantorel::test
