#include "tests/tour/UnnamedControls.h"

#include "Platform/web/WebView.h"

#include <QAbstractButton>
#include <QAccessible>

namespace vantorel::test {
namespace {

/// What can be clicked, or reached with the Tab key. A web page names its own controls to a screen reader.
bool isControl(const QWidget* widget)
{
    for (const QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (dynamic_cast<const WebView*>(ancestor))
            return false;
    }
    return qobject_cast<const QAbstractButton*>(widget) || (widget->focusPolicy() & Qt::TabFocus);
}

QString nameOf(QWidget* widget)
{
    const QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
    return control ? control->text(QAccessible::Name).trimmed() : QString();
}

} // namespace

QStringList unnamedControls(const QWidget* window)
{
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible() && isControl(widget) && nameOf(widget).isEmpty()) {
            const QPoint place = widget->mapTo(window, QPoint());
            unnamed << QString("%1 at %2, %3")
                           .arg(widget->metaObject()->className())
                           .arg(place.x())
                           .arg(place.y());
        }
    }
    return unnamed;
}

} // namespace vantorel::test
