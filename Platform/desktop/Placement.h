#pragma once

#include <QRect>

#include <optional>

/// Where a popover goes beside the icon of a panel. Pure geometry, in screen coordinates, so that each rule
/// can be tried on any screen and any panel.
namespace vantorel::Placement {

struct ScreenArea {
    QRect geometry;
    /// What the panels leave free of the screen. The window manager tells it; without one it is all of it.
    QRect available;
};

enum class Edge { top, bottom, left, right };

/// The edge where a panel reserves room, the one that the tray is most likely on when there are several.
std::optional<Edge> panelEdge(const ScreenArea& screen);

/// Whether a panel's word on where its icon is can be believed: the position must be on the panel, or, where
/// no panel reserves room, by an edge of the screen. A panel that sends a position within its own widget
/// sends a few pixels from the origin, and a panel that has gone wrong sends anything.
bool isOnPanel(QPoint position, const ScreenArea& screen);

/// The popover's rectangle, of `size`, beside `anchor`. An anchor on a panel puts the popover against the
/// panel's inner edge; one within the free area (a control, or a panel that reserves nothing) puts it below
/// the anchor or, without the room, above. A null anchor stands for the corner where a tray would be. The
/// result is always within `screen.available`, its top left first when it is too large.
QRect popoverRect(const QRect& anchor, QSize size, const ScreenArea& screen);

} // namespace vantorel::Placement
