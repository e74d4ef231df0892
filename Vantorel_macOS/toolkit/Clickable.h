#pragma once

#include <QAbstractButton>

#include <functional>

namespace vantorel {

using Action = std::function<void()>;

/// The base of every control: the pointing hand, Space and Enter, a ring while the keyboard's focus is on
/// it, and dimming while disabled. Its `text()` is its accessible name. A subclass draws the rest.
class Clickable : public QAbstractButton {
    Q_OBJECT
public:
    explicit Clickable(const QString& text = {}, Action action = {});

    /// Shows `text` literally: an ampersand in it makes no shortcut.
    void setText(const QString& text);
    bool isHovering() const { return isEnabled() && underMouse(); }

protected:
    /// The painter is antialiased.
    virtual void paint(QPainter& painter) = 0;
    virtual QRect focusRect() const { return rect(); }
    void hideFocusRing();
    void setFocusRadius(int radius) { m_focusRadius = radius; }

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_focusRadius = 4;
};

/// Whether `widget` has the focus and the user is moving it with the keyboard.
bool hasKeyboardFocus(const QWidget* widget);
void drawFocusRing(QPainter& painter, const QRectF& rect, int radius);

} // namespace vantorel
