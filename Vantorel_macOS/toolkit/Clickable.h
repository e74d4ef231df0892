#pragma once

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace vantorel {

using Action = std::function<void()>;

/// The base of every control: the pointing hand, Space and Enter, a ring while the keyboard's focus is on
/// it, and dimming while disabled. Its `text()` is its accessible name. A subclass draws the rest.
///
/// It acts on the press of the left button, as soon as the user has chosen, and on each press, as a
/// desktop's button does: Pause turns into Resume under the pointer, and a quick second click resumes. A
/// control that tells a tap from a double tap counts the presses of a series on itself.
/// The keyboard and the accessibility action click it as any button.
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

    /// A press that acts; it clicks. It may delete this control.
    virtual void tap() { click(); }
    /// The press of the left button, `clickCount` of a series on this control (1 for the first).
    virtual void press(int clickCount);

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Whether the press is the left button's, which alone acts.
    bool takePress(QMouseEvent* event);

    /// Counts `event` among the presses of a series on this control; 1 for the first.
    int countPress(const QMouseEvent* event);

    int m_focusRadius = 4;
    std::optional<quint64> m_pressedAt;
    int m_clickCount = 0;
};

/// Whether `widget` has the focus and the user is moving it with the keyboard.
bool hasKeyboardFocus(const QWidget* widget);
void drawFocusRing(QPainter& painter, const QRectF& rect, int radius);

} // namespace vantorel
