#include "Platform/desktop/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QTextDocumentFragment>

namespace vantorel::accessibility {
namespace {

constexpr char kRole[] = "vantorelAccessibleRole";
constexpr char kOwner[] = "vantorelAccessibleOwner";
constexpr char kAnnouncer[] = "vantorelAnnouncer";
constexpr char kAnnounced[] = "vantorelAnnounced";
constexpr qsizetype kKeptNotices = 4;

QString plainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QWidget* ownerOf(const QWidget* window)
{
    return qobject_cast<QWidget*>(window->property(kOwner).value<QObject*>());
}

/// The windows that are shown beneath `owner`. They are its children or those of a widget of its window.
QList<QWidget*> ownedWindows(const QWidget* owner)
{
    QList<QWidget*> windows;
    for (QWidget* widget : owner->window()->findChildren<QWidget*>()) {
        if (widget->isWindow() && widget->isVisible() && ownerOf(widget) == owner)
            windows << widget;
    }
    return windows;
}

/// A widget with a role of our choosing. Everything else is as Qt has it for any widget; a button keeps its
/// press, its checked state (a tab's is "selected") and its title as the name.
class RoledWidget : public QAccessibleWidget {
public:
    explicit RoledWidget(QWidget* widget)
        : QAccessibleWidget(widget)
    {}

    QAccessible::Role role() const override
    {
        const auto role = QAccessible::Role(widget()->property(kRole).toInt());
        const QAbstractButton* button = this->button();
        if (role != QAccessible::NoRole || !button)
            return role;
        if (!button->isCheckable())
            return QAccessible::Button;
        return button->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description) {
            // A tooltip is laid out as rich text, which a screen reader would read out tag by tag.
            const QString description = widget()->accessibleDescription();
            const QString tip =
                description.isEmpty() ? plainText(widget()->toolTip()).trimmed() : description;
            return tip == text(QAccessible::Name) ? QString() : tip;
        }
        if (const QVariant announced = widget()->property(kAnnounced);
            kind == QAccessible::Name && announced.isValid())
            return announced.toString();
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                text = plainText(label->text());
            else if (const QAbstractButton* button = this->button())
                text = button->text();
        }
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const QAbstractButton* button = this->button()) {
            state.pressed = button->isDown();
            if (role() == QAccessible::PageTab) {
                state.selectable = true;
                state.selected = button->isChecked();
            } else if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
            }
        }
        return state;
    }

    QStringList actionNames() const override
    {
        const QAbstractButton* button = this->button();
        if (!button || !button->isEnabled())
            return QAccessibleWidget::actionNames();
        const bool toggles = button->isCheckable() && role() != QAccessible::PageTab;
        return QStringList{toggles ? toggleAction() : pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        QAbstractButton* button = this->button();
        if (button && button->isEnabled() && (name == pressAction() || name == toggleAction()))
            button->click();
        else
            QAccessibleWidget::doAction(name);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        const auto* label = qobject_cast<const QLabel*>(widget());
        if ((match & QAccessible::Labelled) && label && label->buddy())
            relations.append({QAccessible::queryAccessibleInterface(label->buddy()), QAccessible::Labelled});
        return relations;
    }

    QAccessibleInterface* parent() const override
    {
        if (QWidget* owner = ownerOf(widget()))
            return QAccessible::queryAccessibleInterface(owner);
        return QAccessibleWidget::parent();
    }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + ownedWindows(widget()).size();
    }

    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QWidget*> windows = ownedWindows(widget());
        return index - own < windows.size() ? QAccessible::queryAccessibleInterface(windows.at(index - own))
                                            : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const int index = QAccessibleWidget::indexOfChild(child); index >= 0)
            return index;
        const int owned = ownedWindows(widget()).indexOf(qobject_cast<QWidget*>(child->object()));
        return owned < 0 ? -1 : QAccessibleWidget::childCount() + owned;
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* roledWidget(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->property(kRole).isValid() ? new RoledWidget(widget) : nullptr;
}

} // namespace

void setRole(QWidget* widget, QAccessible::Role role)
{
    [[maybe_unused]] static const bool isInstalled = [] {
        QAccessible::installFactory(roledWidget);
        return true;
    }();
    widget->setProperty(kRole, int(role));
    // Qt tells of a tab's change as of a check box's; a screen reader says that a tab is now selected.
    auto* tab = qobject_cast<QAbstractButton*>(widget);
    if (tab && role == QAccessible::PageTab) {
        QObject::connect(tab, &QAbstractButton::toggled, tab, [tab] {
            QAccessible::State selected;
            selected.selected = true;
            QAccessibleStateChangeEvent event(tab, selected);
            QAccessible::updateAccessibility(&event);
        });
    }
    // Qt may have made the widget's interface already, while it was being built, and would keep it.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<RoledWidget*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setButton(QWidget* button)
{
    setRole(button, QAccessible::NoRole);
}

void setOwner(QWidget* window, QWidget* owner)
{
    window->setProperty(kOwner, QVariant::fromValue<QObject*>(owner));
}

void announce(QWidget* near, const QString& text)
{
    // Without a screen reader there is nobody to tell, and nothing is made.
    QWidget* window = near ? near->window() : nullptr;
    if (!QAccessible::isActive() || !window || !window->isVisible() || text.isEmpty())
        return;
    // A screen reader asks a notification for its text once it has heard it appear, which may be after the
    // next one appeared: each of the last few keeps its own text, or both would be read with the second's.
    const QList<QWidget*> notices = window->findChildren<QWidget*>(kAnnouncer, Qt::FindDirectChildrenOnly);
    QWidget* notice = notices.size() < kKeptNotices ? nullptr : notices.first();
    if (!notice) {
        // It takes no room, no input and no focus, and paints nothing: only its appearing is of use.
        notice = new QWidget(window);
        notice->setObjectName(kAnnouncer);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setGeometry(0, 0, 1, 1);
        notice->hide();
        setRole(notice, QAccessible::Notification);
    }
    // Last among the window's children, so that the one used longest ago is the next to be used again.
    notice->raise();
    // A screen reader speaks a notification as it appears. It goes at once, so that the window, as it
    // opens or opens again, does not show it a second time. Its text is not set as its accessible name:
    // Qt would send the change of name too, and the words would go out twice.
    notice->setProperty(kAnnounced, text);
    notice->show();
    notice->hide();
}

} // namespace vantorel::accessibility
