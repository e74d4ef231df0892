#pragma once

#include "Platform/system/Scheduler.h"
#include "toolkit/Clickable.h"
#include "toolkit/Layout.h"
#include "toolkit/TextStyle.h"

namespace vantorel {

/// Start from one of the three looks, and change what differs.
struct ButtonStyle {
    TextStyle text;
    Surface surface;
    QColor hoverFill = Colors::clear;
    QMargins padding;
    /// The button grows beyond this where its title needs it.
    QSize minimumSize{0, 0};
    /// An image before the title, in the title's colour.
    QString icon;
    /// Whether the pointer over it changes its look.
    bool showsHover = true;

    /// White on blue, 40 high.
    static ButtonStyle primary();
    /// Outlined, 40 high.
    static ButtonStyle secondary();
    /// Text alone, underlined while hovered.
    static ButtonStyle link(const TextStyle& text = {.color = Colors::primaryBlue700},
                            const QString& icon = {});
};

/// A push button with a title. It keeps its own size in a layout.
class Button : public Clickable {
    Q_OBJECT
public:
    Button(const QString& title, const ButtonStyle& style, Action action);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paint(QPainter& painter) override;

private:
    ButtonStyle m_style;
};

/// The push button of the settings.
class SettingButton : public Button {
    Q_OBJECT
public:
    enum class SettingButtonStyles { standard, list, primary };

    SettingButton(const QString& title, Action action,
                  SettingButtonStyles buttonStyle = SettingButtonStyles::standard);
};

/// Ignores clicks for `delay` after each one that it accepts.
class ThrottledButton : public Button {
    Q_OBJECT
public:
    ThrottledButton(Duration delay, const QString& title, const ButtonStyle& style, Action action);

private:
    Timer m_throttle;
};

} // namespace vantorel
