#pragma once

#include <QAccessible>
#include <QString>

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace vantorel::accessibility {

/// Gives `widget` the role that a screen reader should present, where Qt cannot tell it from the class: a
/// tab, a menu entry, a heading, a card that is a dialog. A button keeps its press and its checked state.
void setRole(QWidget* widget, QAccessible::Role role);

/// Presents a button of ours as a push button, a check box or a radio button, as its state is at the time.
/// Its tooltip, in plain text, describes it unless it repeats the name.
void setButton(QWidget* button);

/// A window that opens from `owner`, as a menu from its button, lies in the tree beneath `owner` while it is
/// shown. Otherwise a popup is nobody's child, and a screen reader that walks the tree never finds it.
void setOwner(QWidget* window, QWidget* owner);

/// Makes `field` one for a secret, such as a password: it shows a mask, and neither its accessible text nor
/// any event about it carries a character of what is typed. A screen reader hears that a character was typed
/// or removed, never which. The same holds for every other field that masks what it holds.
void setSecret(QLineEdit* field);

/// Has a screen reader say the current item of `view` whenever the view takes the focus, as it does when the
/// keyboard moves from one item to another.
void sayCurrentItemOnFocus(QAbstractItemView* view);

/// Tells a screen reader that the focus is on the current item of `view`, if the view has the focus: for an
/// item that has become current without a move of the keyboard, such as the one after a row that went.
void focusCurrentItem(QAbstractItemView* view);

/// Has a screen reader say `text` once, without moving the focus: an error, a confirmation, a count that
/// changed. It goes out through a notification of the window of `near`, and only while that window shows.
void announce(QWidget* near, const QString& text);

} // namespace vantorel::accessibility
