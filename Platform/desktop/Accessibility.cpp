#include "Platform/desktop/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextDocumentFragment>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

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

QAccessible::UpdateHandler g_nextHandler = nullptr;

/// What a field shows for `text`: as many marks, or nothing.
QString masked(const QLineEdit* field, const QString& text)
{
    if (field->echoMode() == QLineEdit::NoEcho)
        return {};
    const auto mark = QChar(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field));
    return QString(text.size(), mark);
}

void passOn(QAccessibleEvent* event)
{
    if (g_nextHandler)
        return g_nextHandler(event);
    // Handing the event back to QAccessible would do its own work a second time (a table's change of rows
    // moves the rows of its cache twice), so it goes to the desktop's bridge as it would without us: only
    // while a screen reader is there.
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (bridge && QAccessible::isActive())
        bridge->notifyAccessibilityUpdate(event);
}

bool isPageTab(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->property(kRole).toInt() == QAccessible::PageTab;
}

/// Qt's field masks its text for a screen reader but puts each typed, pasted or cleared character into the
/// event that tells of the change, and the bridge sends that text to every program on the accessibility bus.
/// Such an event goes on with marks in place of the characters, at the same places.
void passOnMasked(const QLineEdit* field, QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent mask(event->object(), inserted->changePosition(),
                                        masked(field, inserted->textInserted()));
        return passOn(&mask);
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent mask(event->object(), removed->changePosition(),
                                        masked(field, removed->textRemoved()));
        return passOn(&mask);
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent mask(event->object(), updated->changePosition(),
                                        masked(field, updated->textRemoved()),
                                        masked(field, updated->textInserted()));
        return passOn(&mask);
    }
    default: return passOn(event);
    }
}

/// Where the desktop's bridge would tell a screen reader something untrue or secret, the event is mended on
/// its way there. Of a change of state the bridge passes on checked, focused, enabled, showing and active,
/// but neither selected nor expanded nor busy; a change of selection becomes the selected state of its
/// object; a change of name or description goes without the new text, save a picker's name; an alert and a
/// change of active descendant go nowhere; a change of text goes with the text itself.
void mend(QAccessibleEvent* event)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(event->object());
        field && field->echoMode() != QLineEdit::Normal)
        return passOnMasked(field, event);
    // A tab is selected, not checked, and the bridge would say of a switched tab only that it is not checked.
    // `setRole` tells of its selection instead.
    if (event->type() == QAccessible::StateChanged && isPageTab(event->object())) {
        QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        if (changed.checked) {
            changed.checked = false;
            QAccessibleStateChangeEvent rest(event->object(), changed);
            if (!(changed == QAccessible::State()))
                passOn(&rest);
            return;
        }
    }
    passOn(event);
}

void installMends()
{
    [[maybe_unused]] static const bool isInstalled = [] {
        g_nextHandler = QAccessible::installUpdateHandler(mend);
        return true;
    }();
}

/// Sends out the focus of the view's current item once the view has told of its own focus, which it does
/// after that of the item.
class CurrentItemOnFocus : public QObject {
public:
    explicit CurrentItemOnFocus(QAbstractItemView* view)
        : QObject(view)
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* view = static_cast<QAbstractItemView*>(watched);
            QMetaObject::invokeMethod(this, [view] { focusCurrentItem(view); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void setSecret(QLineEdit* field)
{
    installMends();
    field->setEchoMode(QLineEdit::Password);
}

void sayCurrentItemOnFocus(QAbstractItemView* view)
{
    new CurrentItemOnFocus(view);
}

void focusCurrentItem(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    if (!QAccessible::isActive() || !view->hasFocus() || !current.isValid())
        return;
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = items ? items->tableInterface() : nullptr;
    if (QAccessibleInterface* item = table ? table->cellAt(current.row(), current.column()) : nullptr) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    [[maybe_unused]] static const bool isInstalled = [] {
        QAccessible::installFactory(roledWidget);
        return true;
    }();
    installMends();
    widget->setProperty(kRole, int(role));
    // Qt tells of a tab's change as of a check box's. The bridge drops a change of the selected state, but
    // makes one of a change of selection, with the state that the tab reports.
    auto* tab = qobject_cast<QAbstractButton*>(widget);
    if (tab && role == QAccessible::PageTab) {
        QObject::connect(tab, &QAbstractButton::toggled, tab, [tab](bool isSelected) {
            QAccessibleEvent event(tab,
                                   isSelected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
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
