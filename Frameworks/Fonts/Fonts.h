#pragma once

#include <QFont>

/// The application's typeface, in the regional form of the app language. Sizes are in pixels; a line is
/// about one and a half times as high (21 for the default 14). Asking for a font loads nothing yet.
namespace vantorel::Fonts {

inline constexpr int defaultSize = 14;

QFont appFontWithSize(int size);
QFont defaultFont(int size = defaultSize);
QFont defaultFontMedium(int size = defaultSize);
QFont boldFont(int size = defaultSize);
/// 12 pixels.
QFont smallFont();
/// 11 pixels.
QFont minFont();

} // namespace vantorel::Fonts
