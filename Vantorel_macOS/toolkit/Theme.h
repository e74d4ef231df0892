#pragma once

namespace vantorel {

/// Gives the application its look, whatever the desktop's theme is: the light palette, the font, slim scroll
/// bars, tooltips and the window icon. Call it once, after making the QApplication.
void applyTheme();

} // namespace vantorel
