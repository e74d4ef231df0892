#pragma once

#include <QApplication>
#include <QPalette>

namespace vantorel {

/// The application's palette on white. Our artwork is made for a light ground, so a dark theme is left out.
inline QPalette lightPalette()
{
    QPalette palette = QApplication::palette();
    if (palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness())
        palette = QPalette(QColor(0xef, 0xef, 0xef), Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    return palette;
}

} // namespace vantorel
