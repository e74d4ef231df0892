#include "toolkit/Button.h"

#include "toolkit/Images.h"
#include "toolkit/Text.h"

#include <QPainter>

namespace vantorel {
namespace {

constexpr int kIconSide = 16;
constexpr int kIconSpacing = 4;

int iconRoom(const ButtonStyle& style)
{
    return style.icon.isEmpty() ? 0 : kIconSide + kIconSpacing;
}

ButtonStyle styleOf(SettingButton::SettingButtonStyles kind)
{
    using enum SettingButton::SettingButtonStyles;
    ButtonStyle style = kind == primary ? ButtonStyle::primary() : ButtonStyle::secondary();
    if (kind != primary)
        style.text.color = Colors::primaryGray900;
    if (kind == list) {
        style.text.font = Fonts::defaultFont(12);
        style.surface.radius = 4;
        style.padding = sides(8, 5);
        style.minimumSize = {0, 0};
    }
    return style;
}

} // namespace

ButtonStyle ButtonStyle::primary()
{
    return {.text = {Fonts::boldFont(), Colors::primaryWhite},
            .surface = {.fill = Colors::primaryBlue700, .radius = 8},
            .hoverFill = Colors::buttonHoverBlueColor,
            .padding = sides(24, 10),
            .minimumSize = {0, 40}};
}

ButtonStyle ButtonStyle::secondary()
{
    return {.text = {Fonts::defaultFont(), Colors::primaryGray800},
            .surface = {.fill = Colors::primaryWhite, .border = Colors::primaryGray120, .radius = 8},
            .hoverFill = Colors::buttonHoverBgColor,
            .padding = sides(24, 10),
            .minimumSize = {0, 40}};
}

ButtonStyle ButtonStyle::link(const TextStyle& text, const QString& icon)
{
    return {.text = text, .surface = {.radius = 4}, .icon = icon};
}

Button::Button(const QString& title, const ButtonStyle& style, Action action)
    : Clickable(title, std::move(action))
    , m_style(style)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusRadius(style.surface.radius);
}

QSize Button::sizeHint() const
{
    const QSize content = TextBlock({text(), m_style.text}, {}).size() + QSize(iconRoom(m_style), 0);
    return content.grownBy(m_style.padding).expandedTo(m_style.minimumSize);
}

QSize Button::minimumSizeHint() const
{
    // Where even the longest title has to fit, it gives up its padding first and then its end.
    const QSize hint = sizeHint();
    return {std::min(hint.width(), 100), hint.height()};
}

void Button::paint(QPainter& painter)
{
    const bool hasHoverFill = m_style.hoverFill.alpha() > 0;
    const bool isHovered = isHovering() && m_style.showsHover;
    Surface surface = m_style.surface;
    if (isHovered && hasHoverFill)
        surface.fill = m_style.hoverFill;
    surface.draw(painter, rect());

    const TextStyle style = isHovered && !hasHoverFill ? m_style.text.underlined() : m_style.text;
    const int margin = std::min(m_style.padding.left(), 4);
    const TextBlock title({text(), style}, {}, width() - 2 * margin - iconRoom(m_style));
    const int left = (width() - title.size().width() - iconRoom(m_style)) / 2;
    drawImage(painter, {left, (height() - kIconSide) / 2, kIconSide, kIconSide}, m_style.icon, style.color);
    title.draw(painter, rect().adjusted(left + iconRoom(m_style), 0, 0, 0));
}

SettingButton::SettingButton(const QString& title, Action action, SettingButtonStyles buttonStyle)
    : Button(title, styleOf(buttonStyle), std::move(action))
{}

ThrottledButton::ThrottledButton(Duration delay, const QString& title, const ButtonStyle& style,
                                 Action action)
    : Button(title, style, {})
{
    connect(this, &QAbstractButton::clicked, this, [this, delay, action = std::move(action)] {
        if (m_throttle.isActive())
            return;
        m_throttle.start(delay, [] {});
        if (action)
            action();
    });
}

} // namespace vantorel
