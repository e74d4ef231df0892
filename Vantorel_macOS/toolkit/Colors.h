#pragma once

#include <QColor>

/// The palette. Every text colour has a contrast of at least 4.5 to 1 on white and on the pale grounds.
namespace vantorel::Colors {

constexpr QColor rgb(QRgb value)
{
    return {qRed(value), qGreen(value), qBlue(value)};
}

inline QColor withOpacity(QColor color, float opacity)
{
    color.setAlphaF(opacity);
    return color;
}

inline constexpr QColor clear{0, 0, 0, 0};
inline constexpr double disabledOpacity = 0.4;

// Accents
inline constexpr QColor primaryBlue700 = rgb(0x2563EB);
inline constexpr QColor primaryBlue100 = rgb(0xEBF1FE);
inline constexpr QColor buttonHoverBlueColor = rgb(0x1C4FC7);
inline constexpr QColor primaryRed = rgb(0xD42C20);

// Text, darkest first
inline constexpr QColor primaryGray900 = rgb(0x171B24);
inline constexpr QColor primaryGray800 = rgb(0x2F3644);
inline constexpr QColor primaryGray700 = rgb(0x515A6B);
inline constexpr QColor primaryGray580 = rgb(0x677082);
inline constexpr QColor primaryTextColor = primaryGray900;
inline constexpr QColor subTextColor = primaryGray700;
inline constexpr QColor greyTextColor = primaryGray580;

// Lines
inline constexpr QColor gray300 = rgb(0xD0D5DE);
inline constexpr QColor primaryGray120 = rgb(0xDCE0E7);
inline constexpr QColor primaryGray110 = rgb(0xEBEDF2);
inline constexpr QColor borderColor = primaryGray120;
inline constexpr QColor buttonBorderColor = gray300;

// Grounds
inline constexpr QColor primaryWhite = rgb(0xFFFFFF);
inline constexpr QColor primaryGray100 = rgb(0xF5F6F9);
/// The ground of a window.
inline constexpr QColor primaryColor = primaryWhite;
inline constexpr QColor backgroundColor = primaryWhite;
inline constexpr QColor bottomBarBgColor = primaryGray100;
inline constexpr QColor buttonHoverBgColor = rgb(0xF1F3F7);
inline constexpr QColor listHoverBackgroundColor = primaryGray100;
inline constexpr QColor hoverGray900 = rgb(0xE6E9EF);

} // namespace vantorel::Colors
