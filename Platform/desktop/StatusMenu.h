#pragma once

#include "Platform/desktop/Bus.h"
#include "Platform/desktop/StatusMenuEntry.h"

#include <vector>

namespace vantorel {

struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QVariantList children;
    BUS_FIELDS(id, properties, children)
};

struct MenuProperties {
    int id = 0;
    QVariantMap properties;
    BUS_FIELDS(id, properties)
};

struct MenuEvent {
    int id = 0;
    QString name;
    QDBusVariant data{0};
    uint time = 0;
    BUS_FIELDS(id, name, data, time)
};

/// A flat menu on the bus, for a panel to draw, at `kPath` on its item's connection. The slots and signals
/// are the protocol's.
class StatusMenu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
public:
    static constexpr auto kPath = "/MenuBar";

    StatusMenu();

    void setEntries(std::vector<StatusMenuEntry> entries);

public Q_SLOTS:
    uint GetLayout(int parentId, int depth, const QStringList& names, vantorel::MenuLayout& layout);
    QList<vantorel::MenuProperties> GetGroupProperties(const QList<int>& ids, const QStringList& names);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& name, const QDBusVariant& data, uint time);
    QList<int> EventGroup(const QList<vantorel::MenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& unknownIds);

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parentId);

private:
    static uint version() { return 3; }
    static QString status() { return "normal"; }

    QList<int> entryIds() const;
    const StatusMenuEntry* entry(int id) const;
    QVariantMap propertiesOf(int id) const;

    std::vector<StatusMenuEntry> m_entries;
    int m_firstId = 1;
    uint m_revision = 1;
};

} // namespace vantorel
