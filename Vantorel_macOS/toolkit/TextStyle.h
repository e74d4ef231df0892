#pragma once

#include "Fonts/Fonts.h"
#include "toolkit/Colors.h"

#include <QList>

namespace vantorel {

struct TextStyle {
    QFont font = Fonts::defaultFont();
    QColor color = Colors::primaryGray900;

    /// Bold and underlined, as a name under the pointer is.
    TextStyle emphasized() const;
    TextStyle underlined() const;

    static TextStyle Default();
    static TextStyle Title();
    static TextStyle Heading();
    static TextStyle MenuTile();
    static TextStyle MenuTileSelected();
    static TextStyle Subtitle();
};

/// Plain text whose stretches each have a style: `styled("3", font, blue) + styled(" left", font, gray)`.
struct AttributedString {
    struct Run {
        QString text;
        TextStyle style;
    };

    QList<Run> runs;

    AttributedString() = default;
    AttributedString(QList<Run> stretches)
        : runs(std::move(stretches))
    {}
    AttributedString(const QString& text, const TextStyle& style)
        : runs{{text, style}}
    {}

    static AttributedString styled(const QString& text, const QFont& font, const QColor& color,
                                   bool emphasized = false);

    QString text() const;
    AttributedString operator+(const AttributedString& other) const { return {runs + other.runs}; }
};

} // namespace vantorel
