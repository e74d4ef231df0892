#include "tests/support/Accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace vantorel::test {
namespace {

Hearing* g_hearing = nullptr;

bool isShown(const QAccessibleInterface* object)
{
    return object->isValid() && !object->state().invisible;
}

void collect(QAccessibleInterface* object, QList<QAccessibleInterface*>& into)
{
    into << object;
    for (int index = 0; index < object->childCount(); ++index) {
        QAccessibleInterface* child = object->child(index);
        if (child && isShown(child) && !into.contains(child))
            collect(child, into);
    }
}

QString nameOf(const QAccessibleInterface* object)
{
    return object->text(QAccessible::Name).trimmed();
}

bool isWebPage(const QWidget* widget)
{
    for (const QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->inherits("vantorel::WebView"))
            return true;
    }
    return false;
}

/// What can be clicked, or reached with the Tab key.
bool isControl(const QWidget* widget)
{
    const bool pointsAtIt =
        widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
    return qobject_cast<const QAbstractButton*>(widget) || (widget->focusPolicy() & Qt::TabFocus)
           || pointsAtIt;
}

/// The roles that say nothing of what a control does.
bool isMute(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Graphic:
    case QAccessible::Separator:
    case QAccessible::Grouping:
    case QAccessible::Pane:
    case QAccessible::Heading:
    case QAccessible::NoRole: return true;
    default: return false;
    }
}

} // namespace

Hearing::Hearing()
{
    g_hearing = this;
    QAccessible::installUpdateHandler(&Hearing::record);
    // As if a screen reader had started: only then does Qt send events, or make interfaces on its own.
    m_platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    m_wasActive = m_platform->isActive();
    m_platform->setActive(true);
}

Hearing::~Hearing()
{
    m_platform->setActive(m_wasActive);
    QAccessible::installUpdateHandler(nullptr);
    g_hearing = nullptr;
}

void Hearing::record(QAccessibleEvent* event)
{
    QAccessibleInterface* object = event->accessibleInterface();
    if (!g_hearing || !object)
        return;
    const QAccessible::State changed = event->type() == QAccessible::StateChanged
                                           ? static_cast<QAccessibleStateChangeEvent*>(event)->changedStates()
                                           : QAccessible::State();
    g_hearing->m_events << Heard{event->type(), object->role(), object->text(QAccessible::Name),
                                 event->object(), changed};
}

QStringList Hearing::announcements() const
{
    QStringList said;
    for (const Heard& heard : m_events) {
        if (heard.type == QAccessible::ObjectShow && heard.role == QAccessible::Notification)
            said << heard.name;
    }
    return said;
}

int Hearing::count(QObject* object, QAccessible::Event type) const
{
    return int(std::ranges::count_if(
        m_events, [&](const Heard& heard) { return heard.object == object && heard.type == type; }));
}

QList<QAccessibleInterface*> accessibleTree(QObject* root)
{
    QList<QAccessibleInterface*> tree;
    if (QAccessibleInterface* object = QAccessible::queryAccessibleInterface(root))
        collect(object, tree);
    return tree;
}

QAccessibleInterface* findAccessible(QObject* root, QAccessible::Role role, const QString& name)
{
    for (QAccessibleInterface* object : accessibleTree(root)) {
        if (object->role() == role && (name.isNull() || nameOf(object) == name))
            return object;
    }
    return nullptr;
}

QStringList namesOf(QObject* root, QAccessible::Role role)
{
    QStringList names;
    for (QAccessibleInterface* object : accessibleTree(root)) {
        if (object->role() == role)
            names << nameOf(object);
    }
    return names;
}

QString describe(const QAccessibleInterface* object)
{
    const QObject* source = object->object();
    return QString("%1 \"%2\" (role 0x%3)")
        .arg(source ? source->metaObject()->className() : "item", nameOf(object))
        .arg(int(object->role()), 0, 16);
}

QStringList accessibilityFaults(QWidget* window)
{
    QStringList faults;
    for (QAccessibleInterface* object : accessibleTree(window)) {
        auto* widget = qobject_cast<QWidget*>(object->object());
        if (!widget || widget->isWindow() || isWebPage(widget) || !isControl(widget))
            continue;
        const QAccessible::Role role = object->role();
        const QAccessibleInterface* parent = object->parent();
        const QAccessible::Role parentRole = parent ? parent->role() : QAccessible::NoRole;
        if (nameOf(object).isEmpty())
            faults << "no name: " + describe(object);
        if (isMute(role))
            faults << "clickable, but not a control: " + describe(object);
        if (role != QAccessible::PageTab && parentRole == QAccessible::PageTabList)
            faults << "among tabs, but not a tab: " + describe(object);
        if (role == QAccessible::PageTab && parentRole != QAccessible::PageTabList)
            faults << "a tab outside a row of tabs: " + describe(object);
    }
    return faults;
}

} // namespace vantorel::test
