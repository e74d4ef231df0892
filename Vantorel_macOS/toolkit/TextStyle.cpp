#include "toolkit/TextStyle.h"

namespace vantorel {

TextStyle TextStyle::emphasized() const
{
    TextStyle result = underlined();
    result.font.setBold(true);
    return result;
}

TextStyle TextStyle::underlined() const
{
    TextStyle result = *this;
    result.font.setUnderline(true);
    return result;
}

TextStyle TextStyle::Default()
{
    return {Fonts::defaultFont(14), Colors::primaryGray900};
}

TextStyle TextStyle::Title()
{
    return {Fonts::boldFont(14), Colors::primaryGray900};
}

TextStyle TextStyle::Heading()
{
    return {Fonts::boldFont(18), Colors::primaryGray900};
}

TextStyle TextStyle::MenuTile()
{
    return Default();
}

TextStyle TextStyle::MenuTileSelected()
{
    return {Fonts::boldFont(14), Colors::primaryBlue700};
}

TextStyle TextStyle::Subtitle()
{
    return {Fonts::defaultFont(12), Colors::primaryGray700};
}

AttributedString AttributedString::styled(const QString& text, const QFont& font, const QColor& color,
                                          bool emphasized)
{
    const TextStyle style{font, color};
    return {text, emphasized ? style.emphasized() : style};
}

QString AttributedString::text() const
{
    QString result;
    for (const Run& run : runs)
        result += run.text;
    return result;
}

} // namespace vantorel
