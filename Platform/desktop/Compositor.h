#pragma once

#include <QPoint>
#include <QWidget>

/// What a Wayland compositor offers beyond the protocols, where one does.
namespace vantorel::Compositor {

/// Asks a compositor that puts new windows where it likes (sway, which centres them) to move `window` to
/// `position`, in screen coordinates. Does nothing elsewhere. The answer is not awaited.
void move(const QWidget& window, QPoint position);

} // namespace vantorel::Compositor
