#include "toolkit/Clickable.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Colors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace vantorel {

Clickable::Clickable(const QString& text, Action action)
{
    accessibility::setButton(this);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
}

void Clickable::setText(const QString& text)
{
    QAbstractButton::setText(text);
    setShortcut({});
    setAccessibleName(text);
}

void Clickable::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(Colors::disabledOpacity);
    paint(painter);
    if (hasKeyboardFocus(this))
        drawFocusRing(painter, focusRect(), m_focusRadius);
}

void Clickable::hideFocusRing()
{
    // Qt never takes this back, and the ring is of no use to someone who has gone over to the mouse.
    window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    update();
}

void Clickable::mousePressEvent(QMouseEvent* event)
{
    if (!takePress(event))
        return;
    press(countPress(event));
}

void Clickable::press(int)
{
    tap();
}

void Clickable::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

int Clickable::countPress(const QMouseEvent* event)
{
    // Qt counts the clicks of a window, not of a control, and takes a third click for a first: so the control
    // counts its own, and a series that began on another control is a first click here.
    const bool isSoon =
        m_pressedAt && event->timestamp() - *m_pressedAt < quint64(QApplication::doubleClickInterval());
    m_pressedAt = event->timestamp();
    m_clickCount = isSoon ? m_clickCount + 1 : 1;
    return m_clickCount;
}

void Clickable::mouseReleaseEvent(QMouseEvent* event)
{
    // The press has acted already; the release must not reach what lies beneath.
    event->setAccepted(event->button() == Qt::LeftButton);
}

bool Clickable::takePress(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
    if (event->isAccepted())
        hideFocusRing();
    return event->isAccepted();
}

void Clickable::keyPressEvent(QKeyEvent* event)
{
    // In a dialog, Enter on a check box is meant for the default button.
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool isForDialog = isCheckable() && window()->inherits("QDialog");
    if (!isEnter || isForDialog)
        QAbstractButton::keyPressEvent(event);
    else if (!event->isAutoRepeat())
        click();
}

bool hasKeyboardFocus(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusRing(QPainter& painter, const QRectF& rect, int radius)
{
    // Two tones, so that it shows on white and on blue alike.
    const auto ring = [&](const QColor& color, qreal inset, qreal width) {
        const qreal corner = std::max(std::min<qreal>(radius, rect.height() / 2) - inset, 0.0);
        painter.setPen(QPen(color, width));
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (rect.height() >= 24)
        ring(Colors::primaryWhite, 2.5, 1.5);
    ring(Colors::buttonHoverBlueColor, 1, 2);
    painter.restore();
}

} // namespace vantorel
