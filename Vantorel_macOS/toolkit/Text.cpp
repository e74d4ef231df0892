#include "toolkit/Text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QtMath>

#include <numeric>

namespace vantorel {
namespace {

constexpr QChar kEllipsis = u'…';

/// More characters than any line on a screen holds. What lies beyond is never shaped.
constexpr qsizetype kLongestLine = 400;

bool isLineBreak(QChar character)
{
    return character == '\n' || character == QChar::LineSeparator || character == QChar::ParagraphSeparator;
}

/// The embeddings, overrides and isolates, with which "gpj.exe" can be made to read "exe.jpg".
bool turnsDirection(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

QString printable(QString text, QChar lineBreak)
{
    text.replace("\r\n", "\n").removeIf(turnsDirection);
    for (QChar& character : text) {
        if (isLineBreak(character))
            character = lineBreak;
        else if (character.category() == QChar::Other_Control)
            character = ' ';
    }
    return text;
}

AttributedString slice(const AttributedString& text, qsizetype from, qsizetype to)
{
    AttributedString result;
    for (const auto& [part, style] : text.runs) {
        if (from < part.size() && to > 0)
            result.runs.append(
                {part.first(std::min(to, part.size())).mid(std::max<qsizetype>(from, 0)), style});
        from -= part.size();
        to -= part.size();
    }
    return result;
}

/// The nearest place at or before `position` that does not split what the user sees as one character.
qsizetype characterStart(const QString& text, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary() ? position : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
}

/// `text` with all but `kept` characters replaced by an ellipsis.
AttributedString elided(const AttributedString& text, qsizetype kept, bool inMiddle)
{
    const QString plain = text.text();
    const qsizetype tail = inMiddle ? kept / 2 : 0;
    AttributedString result = slice(text, 0, characterStart(plain, kept - tail));
    result.runs.append({kEllipsis, (result.runs.isEmpty() ? text.runs.first() : result.runs.last()).style});
    return result + slice(text, characterStart(plain, plain.size() - tail), plain.size());
}

} // namespace

TextBlock::TextBlock(const AttributedString& text, const TextFlow& flow, int width)
    : m_flow(flow)
{
    AttributedString shown = text;
    for (auto& run : shown.runs)
        run.text = printable(run.text, flow.maxLines == 1 ? QChar::Space : QChar::LineSeparator);

    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    const QTextOption::WrapMode wrapping =
        flow.breaksAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    option.setWrapMode(flow.maxLines == 1 ? QTextOption::NoWrap : wrapping);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.setFont(text.runs.isEmpty() ? Fonts::defaultFont() : text.runs.first().style.font);

    const bool isHopeless = flow.maxLines > 0 && shown.text().size() > flow.maxLines * kLongestLine;
    if (!isHopeless)
        layOut(shown, width);
    if (isHopeless || m_overflows)
        shorten(shown, width);
}

void TextBlock::layOut(const AttributedString& text, int width)
{
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const auto& [part, style] : text.runs) {
        QTextCharFormat format;
        format.setFont(style.font);
        format.setForeground(style.color);
        formats.append({start, int(part.size()), format});
        start += part.size();
    }
    m_layout.setText(text.text());
    m_layout.setFormats(formats);

    // The pitch and the baseline are those of our own font, so that a tall script moves nothing.
    const QFontMetricsF metrics(m_layout.font());
    const int pitch = qRound(metrics.height()) + m_flow.lineSpacing;
    int lines = 0;
    qreal widest = 0;
    m_overflows = false;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        if (lines > 0 && lines == m_flow.maxLines) {
            m_overflows = true;
            break;
        }
        line.setPosition({0, lines++ * pitch + std::floor(metrics.ascent()) - line.ascent()});
        widest = std::max(widest, line.naturalTextWidth());
    }
    m_layout.endLayout();
    m_overflows = m_overflows || (m_flow.maxLines == 1 && widest > width);
    m_size = {qCeil(widest), std::max(lines, 1) * pitch - m_flow.lineSpacing};
}

void TextBlock::shorten(const AttributedString& text, int width)
{
    const bool inMiddle = m_flow.maxLines == 1 && m_flow.elide == Qt::ElideMiddle;
    qsizetype fits = 0;
    qsizetype tooMany = std::min(text.text().size(), m_flow.maxLines * kLongestLine);
    while (tooMany - fits > 1) {
        const qsizetype kept = std::midpoint(fits, tooMany);
        layOut(elided(text, kept, inMiddle), width);
        (m_overflows ? tooMany : fits) = kept;
    }
    layOut(elided(text, fits, inMiddle), width);
    m_isElided = true;
}

QStringList TextBlock::lines() const
{
    QStringList result;
    for (int index = 0; index < m_layout.lineCount(); ++index) {
        const QTextLine line = m_layout.lineAt(index);
        result << m_layout.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    return result;
}

void TextBlock::draw(QPainter& painter, const QRect& rect) const
{
    const auto offset = [&](int free, Qt::Alignment atEnd, Qt::Alignment centred) {
        return m_flow.alignment & atEnd ? free : m_flow.alignment & centred ? free / 2 : 0;
    };
    const int top = rect.top() + offset(rect.height() - m_size.height(), Qt::AlignBottom, Qt::AlignVCenter);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (int index = 0; index < m_layout.lineCount(); ++index) {
        const QTextLine line = m_layout.lineAt(index);
        const int free = rect.width() - qCeil(line.naturalTextWidth());
        line.draw(&painter, QPoint(rect.left() + offset(free, Qt::AlignRight, Qt::AlignHCenter), top));
    }
    painter.restore();
}

bool drawText(QPainter& painter, const QRect& rect, const QString& text, const TextStyle& style,
              const TextFlow& flow)
{
    const TextBlock block({text, style}, flow, rect.width());
    block.draw(painter, rect);
    return block.isElided();
}

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Qt guesses whether a tooltip is markup, so it is always given markup. It breaks lines only at blanks.
    const TextBlock block({text, {Fonts::smallFont()}}, {.maxLines = 12}, 420);
    QStringList lines = block.lines();
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return "<p dir='ltr' style='white-space:pre'>" + lines.join("<br>") + "</p>";
}

} // namespace vantorel
