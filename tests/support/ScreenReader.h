#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariant>

#include <optional>

class QWidget;

// A screen reader on the accessibility bus: it hears the events that the program sends there and asks the
// program about its objects, as a screen reader does, through nothing but the bus. What it hears and reads
// is what a user of one would be told. It needs an `AccessibilityBus` and QT_LINUX_ACCESSIBILITY_ALWAYS_ON.

namespace vantorel::test {

/// An object on the accessibility bus.
struct Remote {
    QString service;
    QString path;
    bool operator==(const Remote&) const = default;
};

/// One event, as it came over the bus.
struct Heard {
    /// As a screen reader registers for it: "object:state-changed:selected", "object:text-changed:insert",
    /// "focus:", "window:activate".
    QString event;
    int detail1 = 0;
    int detail2 = 0;
    /// The text that was inserted or removed, the new value of a property, or the object that an
    /// active-descendant or children change is about (as a `Remote`).
    QVariant data;
    Remote source;
    /// Of the source, asked for as soon as the event arrived.
    QString role;
    QString name;

    /// "event detail1: role name", and " [data]" where the data is text.
    QString line() const;
};

class ScreenReader : public QObject {
    Q_OBJECT
public:
    /// Registers for every event of objects, windows and the focus, as a screen reader that starts does.
    /// Call `QAccessible::isActive()` after this, so that Qt joins the desktop.
    ScreenReader();
    ~ScreenReader() override;
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    /// Our program, once it has joined the desktop.
    std::optional<Remote> application() const;
    /// The window of the program with that name, once it is on the bus.
    std::optional<Remote> window(const QString& name) const;

    QList<Remote> children(const Remote& object) const;
    std::optional<Remote> parent(const Remote& object) const;
    QString name(const Remote& object) const;
    QString description(const Remote& object) const;
    /// As AT-SPI names it: "push button", "page tab", "combo box", "table cell".
    QString role(const Remote& object) const;
    /// The names of the states that are set: "focused", "selected", "checked", "checkable"...
    QStringList states(const Remote& object) const;
    QStringList interfaces(const Remote& object) const;
    /// Through the text interface, all of it.
    QString text(const Remote& object) const;
    /// Through the value interface.
    double value(const Remote& object) const;
    /// The names of its actions.
    QStringList actions(const Remote& object) const;
    /// The names of the objects that label it, such as the title beside a field.
    QStringList labels(const Remote& object) const;

    /// Each object beneath `root`, itself first.
    QList<Remote> descendants(const Remote& root) const;
    /// Whether the object is still there: one that a list or a window has dropped is not.
    bool exists(const Remote& object) const;
    /// Each object beneath `root` that is still there, as "role: name".
    QStringList walk(const Remote& root) const;
    /// The first object beneath `root` with that role, and that name unless it is null.
    std::optional<Remote> find(const Remote& root, const QString& role, const QString& name = {}) const;

    /// Every event since the start or the last `clear`, the oldest first.
    QList<Heard> heard() const;
    /// The same, each as its `line`.
    QStringList lines() const;
    /// The object that the focus went to last, as a screen reader follows it.
    std::optional<Heard> lastFocus() const;
    /// What notifications said as they appeared, in order.
    QStringList announcements() const;
    /// Waits until an event arrives that `matches`, among those since the last `clear`.
    [[nodiscard]] bool waitToHear(const std::function<bool(const Heard&)>& matches) const;
    /// Waits until an event arrives whose `line` is `line`.
    [[nodiscard]] bool waitToHear(const QString& line) const;
    void clear();
    /// Runs what the program has posted, and waits until all that it has sent so far has arrived, by way of
    /// an event about `marker`, which must be on the bus. After this, what was not heard was not said.
    void catchUp(QWidget* marker) const;

    /// Calls without holding up the program, whose interfaces answer on this very thread.
    QVariantList call(const Remote& object, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const;
    QVariant property(const Remote& object, const QString& interface, const QString& name) const;

private Q_SLOTS:
    void hear(const QDBusMessage& message);

private:
    struct Pending {
        Heard heard;
        QDBusPendingCall role;
        QDBusPendingCall name;
    };

    QDBusPendingCall send(const Remote& object, const QString& interface, const QString& method,
                          const QVariantList& arguments = {}) const;

    QDBusConnection m_bus;
    mutable QList<Pending> m_pending;
};

/// Types a key into the widget that has the keyboard focus, as a person at the keyboard does.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
/// Types each character of `text` into the widget that has the keyboard focus.
void type(const QString& text);

void PrintTo(const Heard& heard, std::ostream* out);

} // namespace vantorel::test
