#include "Platform/desktop/StatusMenu.h"

#include <QDBusMetaType>

#include <algorithm>
#include <numeric>

namespace vantorel {
namespace {

constexpr int kRoot = 0;

bool looksTheSame(const StatusMenuEntry& first, const StatusMenuEntry& second)
{
    return first.text == second.text && first.isEnabled == second.isEnabled;
}

} // namespace

StatusMenu::StatusMenu()
{
    qDBusRegisterMetaType<MenuLayout>();
    qDBusRegisterMetaType<MenuProperties>();
    qDBusRegisterMetaType<QList<MenuProperties>>();
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<QList<MenuEvent>>();
}

void StatusMenu::setEntries(std::vector<StatusMenuEntry> entries)
{
    const auto previous = std::exchange(m_entries, std::move(entries));
    if (std::ranges::equal(previous, m_entries, looksTheSame))
        return;
    // Fresh ids, so that a click in a menu that is out of date cannot hit whatever has taken that place.
    m_firstId += static_cast<int>(previous.size());
    Q_EMIT LayoutUpdated(++m_revision, kRoot);
}

uint StatusMenu::GetLayout(int parentId, int depth, const QStringList&, MenuLayout& layout)
{
    layout = {parentId, propertiesOf(parentId)};
    if (parentId == kRoot && depth != 0) {
        for (const int id : entryIds())
            layout.children << QVariant::fromValue(MenuLayout{id, propertiesOf(id)});
    }
    return m_revision;
}

QList<MenuProperties> StatusMenu::GetGroupProperties(const QList<int>& ids, const QStringList&)
{
    QList<MenuProperties> group;
    for (const int id : ids.isEmpty() ? entryIds() : ids) {
        if (id == kRoot || entry(id))
            group.append({id, propertiesOf(id)});
    }
    return group;
}

QDBusVariant StatusMenu::GetProperty(int id, const QString& name)
{
    return QDBusVariant(propertiesOf(id).value(name, QString()));
}

void StatusMenu::Event(int id, const QString& name, const QDBusVariant&, uint)
{
    // Posted, so that the panel has its answer even if the action replaces the menu or quits.
    const StatusMenuEntry* chosen = entry(id);
    if (name == "clicked" && chosen && chosen->isEnabled && chosen->action)
        post(this, chosen->action);
}

QList<int> StatusMenu::EventGroup(const QList<MenuEvent>& events)
{
    for (const MenuEvent& event : events)
        Event(event.id, event.name, event.data, event.time);
    return {};
}

bool StatusMenu::AboutToShow(int)
{
    return false; // Every change has been announced already.
}

QList<int> StatusMenu::AboutToShowGroup(const QList<int>&, QList<int>&)
{
    return {};
}

QList<int> StatusMenu::entryIds() const
{
    QList<int> ids(std::ssize(m_entries));
    std::iota(ids.begin(), ids.end(), m_firstId);
    return ids;
}

const StatusMenuEntry* StatusMenu::entry(int id) const
{
    return id >= m_firstId && id - m_firstId < std::ssize(m_entries) ? &m_entries[id - m_firstId] : nullptr;
}

QVariantMap StatusMenu::propertiesOf(int id) const
{
    if (id == kRoot)
        return {{"children-display", "submenu"}};
    const StatusMenuEntry* found = entry(id);
    if (!found)
        return {};
    if (found->text.isEmpty())
        return {{"type", "separator"}};
    // A single underscore would mark an access key.
    return {{"label", QString(found->text).replace('_', "__")}, {"enabled", found->isEnabled}};
}

} // namespace vantorel
