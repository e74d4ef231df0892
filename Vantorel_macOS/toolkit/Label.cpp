#include "toolkit/Label.h"

#include "Platform/desktop/Accessibility.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace vantorel {
namespace {

/// A text that wraps asks for no more than this, and takes more only where the layout has it to spare.
constexpr int kReadableWidth = 480;

} // namespace

Label::Label(const QString& text, const TextStyle& style, const TextFlow& flow)
    : m_style(style)
    , m_flow(flow)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(flow.maxLines != 1);
    setText(text);
}

Label::Label(const AttributedString& text, const TextFlow& flow)
    : Label(QString(), text.runs.value(0).style, flow)
{
    setAttributedText(text);
}

void Label::setAttributedText(const AttributedString& text)
{
    m_attributed = text;
    setText(text.text());
    m_blocks.clear();
    updateGeometry();
    update();
}

bool Label::isElided() const
{
    return block(contentsRect().width()).isElided();
}

QSize Label::sizeHint() const
{
    return block(wordWrap() ? kReadableWidth : QWIDGETSIZE_MAX).size().grownBy(contentsMargins());
}

QSize Label::minimumSizeHint() const
{
    const int oneLine = TextBlock({QString(), m_style}, {}).size().height();
    return QSize(0, wordWrap() ? oneLine : block(QWIDGETSIZE_MAX).size().height()).grownBy(contentsMargins());
}

int Label::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int room = std::min(width, maximumWidth()) - margins.left() - margins.right();
    return block(room).size().grownBy(margins).height();
}

bool Label::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(text()), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(Colors::disabledOpacity);
    block(contentsRect().width()).draw(painter, contentsRect());
}

const TextBlock& Label::block(int width) const
{
    if (m_laidOutText != text() || m_blocks.size() > 4) {
        m_blocks.clear();
        m_laidOutText = text();
    }
    const bool isAttributed = !m_attributed.runs.isEmpty() && m_attributed.text() == text();
    const AttributedString content = isAttributed ? m_attributed : AttributedString(text(), m_style);
    return m_blocks.try_emplace(width, content, m_flow, width).first->second;
}

Label* heading(Label* label)
{
    accessibility::setRole(label, QAccessible::Heading);
    return label;
}

Label* paragraph(const QString& text, const TextStyle& style, Qt::Alignment alignment)
{
    return new Label(text, style, {.maxLines = 0, .alignment = alignment});
}

} // namespace vantorel
