#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QImage>

namespace vantorel::test {

/// Plays a StatusNotifier panel with room for one item. Its questions run the event loop until answered.
class StatusNotifierPanel : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hasHost CONSTANT)
public:
    struct Entry {
        int id = 0;
        QVariantMap properties;
    };

    /// As the shell, it also owns the shell's name on the bus, as GNOME Shell does.
    explicit StatusNotifierPanel(bool isShell = false);
    ~StatusNotifierPanel() override;

    /// As a panel that takes its name on the bus before it can keep a list: it announces its host while the
    /// first item's registration is under way, and then refuses that registration.
    void refuseFirstRegistration() { m_isRefusing = true; }
    /// As a panel whose host starts listening just after its list has taken the first item: the host
    /// announces itself while that registration is under way, and never hears of that item.
    void missFirstRegistration() { m_isMissing = true; }
    /// As a host that has just come.
    void announceHost() { Q_EMIT StatusNotifierHostRegistered(); }
    /// Its host no longer shows the item, as a host that never heard of it; its list still holds the item.
    void forgetItem() { m_item.clear(); }

    bool hasItem() const { return !m_item.isEmpty(); }
    int registrations() const { return m_registrations; }
    /// How often the item has said that its icon changed.
    int iconChanges() const { return m_iconChanges; }
    /// How often an item has asked whether a host is there, as it does at the end of each look for one.
    int hostQuestions() const { return m_hostQuestions; }

    /// The last that the item offers, its largest.
    QImage icon();
    /// Each that the item offers, in its order; null where its bytes do not fit its size.
    QList<QImage> icons();
    QString toolTip();
    /// What a host reads for that property: its D-Bus signature, and its text if it is a string.
    QString signatureOf(const QString& property);
    QString text(const QString& property) { return itemProperty(property).toString(); }
    /// At a position that the item should take for one of the screen's.
    void click(Qt::MouseButton button, QPoint at = {});

    QList<Entry> menu();
    /// Grows each time the item's menu changes.
    uint menuRevision();
    void choose(int id);

Q_SIGNALS:
    Q_SCRIPTABLE void StatusNotifierHostRegistered();

public Q_SLOTS:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service);

private Q_SLOTS:
    void iconChanged() { ++m_iconChanges; }

private:
    bool hasHost() const
    {
        ++m_hostQuestions;
        return true;
    }

    QVariantList call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments);
    QVariant itemProperty(const QString& name);

    QDBusConnection m_bus;
    QString m_item;
    /// Each name under which an item registered and was taken.
    QStringList m_taken;
    QString m_listenedTo;
    bool m_isRefusing = false;
    bool m_isMissing = false;
    int m_registrations = 0;
    int m_iconChanges = 0;
    mutable int m_hostQuestions = 0;
};

} // namespace vantorel::test
