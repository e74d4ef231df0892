#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

class QPlatformAccessibility;

// A screen as a screen reader meets it: through Qt's accessible interfaces, as they go out to the desktop.

namespace vantorel::test {

/// What a screen reader hears while it lives: each event that goes out, with the name that its object had
/// at that moment.
class Hearing {
public:
    struct Heard {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        QObject* object;
        QAccessible::State changed;
    };

    Hearing();
    ~Hearing();
    Hearing(const Hearing&) = delete;
    Hearing& operator=(const Hearing&) = delete;

    /// The texts said through notifications, in order.
    QStringList announcements() const;
    /// How often `object` had an event of `type`.
    int count(QObject* object, QAccessible::Event type) const;
    const QList<Heard>& events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    static void record(QAccessibleEvent* event);

    QList<Heard> m_events;
    QPlatformAccessibility* m_platform;
    bool m_wasActive;
};

/// Every object beneath `root`, itself first, that is not hidden.
QList<QAccessibleInterface*> accessibleTree(QObject* root);
/// The first object beneath `root` with that role, and that name unless it is null.
QAccessibleInterface* findAccessible(QObject* root, QAccessible::Role role, const QString& name = {});
/// The names of the objects beneath `root` that have that role.
QStringList namesOf(QObject* root, QAccessible::Role role);
QString describe(const QAccessibleInterface* object);

/// A control that a screen reader would present wrongly, or not name: one without a name, a clickable label,
/// a check box among tabs, a tab outside a row of tabs. A web page names its own controls.
QStringList accessibilityFaults(QWidget* window);

} // namespace vantorel::test
