#pragma once

#include <QPoint>
#include <QWidget>

/// What a Wayland compositor offers beyond the protocols, where one does.
namespace vantorel::Compositor {

/// Whether the application runs as a Wayland client of its own, not through the compositor's X server.
bool isWaylandClient();

/// Whether a window goes where the application asks. An X server's window manager keeps to it; a Wayland
/// compositor puts a window where it likes, unless `move` can ask it otherwise.
bool placesWindowsAsAsked();

/// Asks a compositor that puts new windows where it likes (sway, which centres them) to move `window` to
/// `position`, in screen coordinates. Does nothing elsewhere. The answer is not awaited.
///
/// As a Wayland client, the application has no name for its window that sway knows: the window that is
/// moved is the one that has the focus, if it is ours. So call it only once `window` has the focus.
void move(const QWidget& window, QPoint position);

} // namespace vantorel::Compositor
