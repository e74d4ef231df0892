#pragma once

#include "toolkit/Text.h"

#include <QLabel>

#include <map>

namespace vantorel {

/// Plain text. By default one line, which is shortened when the layout has no room for it and then has the
/// whole text as its tooltip. The text never sets a least width; as an `expanding` item of a row, it is
/// the only one that gives way.
///
///     new Label(name, TextStyle::Title(), {.elide = Qt::ElideMiddle})
///     new Label(message, TextStyle::Default(), {.maxLines = 0, .alignment = Qt::AlignCenter})
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text = {}, const TextStyle& style = {}, const TextFlow& flow = {});
    explicit Label(const AttributedString& text, const TextFlow& flow = {});

    /// `setText` with another text goes back to the label's own style.
    void setAttributedText(const AttributedString& text);
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    const TextBlock& block(int width) const;

    TextStyle m_style;
    TextFlow m_flow;
    AttributedString m_attributed;

    // Layouts ask for the same few widths again and again.
    mutable QString m_laidOutText;
    mutable std::map<int, TextBlock> m_blocks;
};

/// Marks `label` as a heading for a screen reader, and returns it.
Label* heading(Label* label);

/// A label that wraps over as many lines as it needs.
Label* paragraph(const QString& text, const TextStyle& style = {},
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

} // namespace vantorel
