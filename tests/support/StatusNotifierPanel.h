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

    bool hasItem() const { return !m_item.isEmpty(); }

    /// The largest that the item offers.
    QImage icon();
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

private:
    static bool hasHost() { return true; }

    QVariantList call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments);
    QVariant itemProperty(const QString& name);

    QDBusConnection m_bus;
    QString m_item;
    bool m_isRefusing = false;
};

} // namespace vantorel::test
