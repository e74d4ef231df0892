#pragma once

#include "toolkit/TextStyle.h"

#include <QTextLayout>
#include <QWidget>

namespace vantorel {

/// How text takes its room.
struct TextFlow {
    /// 0 for as many as it needs. In a single line, line breaks are shown as blanks.
    int maxLines = 1;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    /// Where a single line is shortened: at the right or in the middle. Several lines lose their end.
    Qt::TextElideMode elide = Qt::ElideRight;
    int lineSpacing = 0;
    /// Lines break at any character, not only between words.
    bool breaksAnywhere = false;
};

/// Text laid out for a width. It may come from anywhere: nothing in it is markup, it cannot turn the
/// direction of the paragraph, and it breaks inside a word that would not fit.
class TextBlock {
public:
    TextBlock(const AttributedString& text, const TextFlow& flow, int width = QWIDGETSIZE_MAX);

    QSize size() const { return m_size; }
    bool isElided() const { return m_isElided; }
    /// What is drawn, with its ellipsis.
    QStringList lines() const;

    /// Draws it aligned in `rect`, and nowhere else.
    void draw(QPainter& painter, const QRect& rect) const;

private:
    void layOut(const AttributedString& text, int width);
    void shorten(const AttributedString& text, int width);

    TextFlow m_flow;
    QTextLayout m_layout;
    QSize m_size;
    bool m_overflows = false;
    bool m_isElided = false;
};

/// For delegates and controls that paint themselves. Answers whether the text had to be shortened.
bool drawText(QPainter& painter, const QRect& rect, const QString& text, const TextStyle& style,
              const TextFlow& flow = {});

/// What to give Qt as a tooltip so that it shows `text` literally, wrapped and of bounded size.
QString plainToolTip(const QString& text);

} // namespace vantorel
