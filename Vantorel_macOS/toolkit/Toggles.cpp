#include "toolkit/Toggles.h"

#include "toolkit/Images.h"
#include "toolkit/Layout.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace vantorel {
namespace {

constexpr int kMarkSide = 16;
constexpr int kLabelSpacing = 8;
constexpr int kRingGap = 5;

/// A critically damped spring, over one of its periods.
qreal spring(qreal time)
{
    const qreal phase = 2 * std::numbers::pi * time;
    return 1 - (1 + phase) * std::exp(-phase);
}

} // namespace

MarkedToggle::MarkedToggle(const QString& label, bool isOn, QString onImage, QString offImage)
    : Clickable(label)
    , m_onImage(std::move(onImage))
    , m_offImage(std::move(offImage))
    , m_labelStart(kMarkSide + kLabelSpacing)
{
    setCheckable(true);
    setChecked(isOn);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_fade.setDuration(500);
    m_fade.setKeyValues({{0, 0.0}, {1, 1.0}});
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(markRect()); });
    connect(this, &QAbstractButton::toggled, this, &MarkedToggle::fadeMark);
}

void MarkedToggle::fadeMark()
{
    // A change that is taken back at once, as when it could not be stored, shows nothing.
    const bool isTakenBack = m_fade.state() == QAbstractAnimation::Running && m_fade.currentTime() == 0;
    m_fade.stop();
    if (isVisible() && !isTakenBack)
        m_fade.start();
}

void MarkedToggle::setLabelSpacing(int spacing)
{
    m_labelStart = kMarkSide + spacing;
    updateGeometry();
    update();
}

void MarkedToggle::setTextStyle(const TextStyle& style)
{
    m_style = style;
    updateGeometry();
    update();
}

TextBlock MarkedToggle::label(int width) const
{
    return {{text(), m_style}, {.maxLines = 0}, width - m_labelStart};
}

QSize MarkedToggle::sizeHint() const
{
    const QSize size = label(QWIDGETSIZE_MAX).size();
    return {text().isEmpty() ? kMarkSide : m_labelStart + size.width(), size.height()};
}

QSize MarkedToggle::minimumSizeHint() const
{
    return {kMarkSide, sizeHint().height()};
}

int MarkedToggle::heightForWidth(int width) const
{
    return label(width).size().height();
}

QRect MarkedToggle::focusRect() const
{
    // A ring around the mark alone is hard to see, the mark being blue itself: it goes around the label.
    if (text().isEmpty())
        return markRect();
    const int start = std::max(kMarkSide + 1, m_labelStart - kRingGap);
    const int end = std::min(m_labelStart + label(width()).size().width() + kRingGap, width());
    return {start, 0, end - start, height()};
}

QRect MarkedToggle::markRect() const
{
    // The mark stands level with the label's first line.
    const int top = (height() - heightForWidth(width())) / 2;
    return {0, top + (sizeHint().height() - kMarkSide) / 2, kMarkSide, kMarkSide};
}

void MarkedToggle::paint(QPainter& painter)
{
    label(width()).draw(painter, rect().adjusted(m_labelStart, 0, 0, 0));

    painter.save();
    if (m_fade.state() == QAbstractAnimation::Running) {
        drawImage(painter, markRect(), isChecked() ? m_offImage : m_onImage);
        painter.setOpacity(painter.opacity() * spring(m_fade.currentValue().toReal()));
    }
    drawImage(painter, markRect(), isChecked() ? m_onImage : m_offImage);
    painter.restore();
}

CheckBox::CheckBox(const QString& label, bool isOn, ToggleAction onToggle)
    : MarkedToggle(label, isOn, "ic_check", "ic_uncheck")
{
    if (onToggle)
        connect(this, &QAbstractButton::clicked, this, std::move(onToggle));
}

RadioButton::RadioButton(const QString& label, bool isSelected, Action onSelect)
    : MarkedToggle(label, isSelected, "icRadioCheck", "icRadio")
{
    setAutoExclusive(true);
    setFocusRadius(kMarkSide / 2);
    if (onSelect)
        connect(this, &QAbstractButton::clicked, this, std::move(onSelect));
}

Switch::Switch(const QString& name, bool isOn, ToggleAction onToggle)
    : Clickable(name)
{
    setCheckable(true);
    setChecked(isOn);
    setFixedSize(42, 24);
    setFocusRadius(height() / 2);
    if (onToggle)
        connect(this, &QAbstractButton::clicked, this, std::move(onToggle));
}

void Switch::paint(QPainter& painter)
{
    const QColor on = isHovering() ? Colors::buttonHoverBlueColor : Colors::primaryBlue700;
    Surface{.fill = isChecked() ? on : Colors::gray300, .radius = height() / 2}.draw(painter, rect());
    const int knob = height() - 6;
    Surface{.fill = Colors::primaryWhite, .radius = knob / 2}.draw(
        painter, QRect(isChecked() ? width() - knob - 3 : 3, 3, knob, knob));
}

} // namespace vantorel
