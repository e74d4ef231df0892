#include "tray/CountLabel.h"

#include <QPainter>
#include <QRegularExpression>

namespace vantorel {
namespace {

QRegularExpressionMatch firstNumber(const QString& text)
{
    static const QRegularExpression digits(R"(\d+)");
    return digits.match(text);
}

AttributedString highlighted(const QString& text)
{
    const QRegularExpressionMatch number = firstNumber(text);
    if (!number.hasMatch())
        return {text, TextStyle()};
    return AttributedString(text.first(number.capturedStart()), {})
           + AttributedString(number.captured(), {.color = Colors::primaryBlue700})
           + AttributedString(text.sliced(number.capturedEnd()), {});
}

} // namespace

CountLabel::CountLabel()
{
    m_roll.setKeyValues({{0, 0.0}, {1, 1.0}});
    m_roll.setDuration(300);
    m_roll.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_roll, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void CountLabel::setCountText(const QString& countText)
{
    if (countText == text())
        return;
    // A roll that began anew with each report would never come to rest on a number that can be read.
    if (isVisible() && m_roll.state() == QAbstractAnimation::Stopped) {
        m_earlierText = text();
        m_roll.start();
    }
    setAttributedText(highlighted(countText));
}

QRect CountLabel::changedDigits() const
{
    const QString current = text();
    const qsizetype common = std::ranges::mismatch(current, m_earlierText).in1 - current.begin();
    const QFontMetrics metrics(Fonts::defaultFont());
    const int left = metrics.horizontalAdvance(current.first(common));
    const int right = metrics.horizontalAdvance(current.left(firstNumber(current).capturedEnd()));
    return {left, 0, std::max(0, right - left), height()};
}

void CountLabel::paintEvent(QPaintEvent* event)
{
    if (m_roll.state() == QAbstractAnimation::Stopped) {
        Label::paintEvent(event);
        return;
    }

    QPainter painter(this);
    const auto draw = [&](const QString& line, const QRegion& clip, double offset) {
        painter.save();
        painter.setClipRegion(clip);
        painter.setOpacity(1 - std::abs(offset));
        painter.translate(0, offset * height() / 2);
        TextBlock(highlighted(line), {}, width()).draw(painter, rect());
        painter.restore();
    };
    const QRect digits = changedDigits();
    const double progress = m_roll.currentValue().toDouble();
    draw(text(), QRegion(rect()) - digits, 0);
    draw(m_earlierText, digits, progress);
    draw(text(), digits, progress - 1);
}

} // namespace vantorel
