#include "Platform/desktop/Placement.h"

#include <algorithm>

namespace vantorel::Placement {
namespace {

/// Between the popover and an edge of the screen that no panel takes.
constexpr int kGap = 4;
/// How far from its edge a panel's icon may be: panels are hardly ever thicker.
constexpr int kPanelReach = 64;
/// The room left for a panel that reserves none, and so does not say how thick it is.
constexpr int kUsualPanelThickness = 32;

int clamped(int value, int lowest, int highest)
{
    return std::max(lowest, std::min(value, highest)); // The lowest wins: a start that stays in view.
}

/// A point in the reserved band where a tray is usually kept: the right end of a horizontal panel, the
/// bottom end of a vertical one. Where nothing is reserved, an icon at the top right, as on most panels that
/// keep their size to themselves.
QRect trayCorner(const ScreenArea& screen)
{
    const QRect& whole = screen.geometry;
    const QRect& free = screen.available;
    const std::optional<Edge> edge = panelEdge(screen);
    if (!edge)
        return {whole.topRight(), QSize(1, kUsualPanelThickness - kGap)};
    switch (*edge) {
    case Edge::top: return {QPoint(whole.right(), (whole.top() + free.top()) / 2), QSize(1, 1)};
    case Edge::bottom: return {QPoint(whole.right(), (free.bottom() + whole.bottom() + 1) / 2), QSize(1, 1)};
    case Edge::left: return {QPoint((whole.left() + free.left()) / 2, whole.bottom()), QSize(1, 1)};
    case Edge::right: return {QPoint((free.right() + whole.right() + 1) / 2, whole.bottom()), QSize(1, 1)};
    }
    return {};
}

} // namespace

std::optional<Edge> panelEdge(const ScreenArea& screen)
{
    const QRect& whole = screen.geometry;
    const QRect free = screen.available.intersected(whole);
    if (free.isEmpty())
        return std::nullopt;
    if (free.top() > whole.top())
        return Edge::top;
    if (free.bottom() < whole.bottom())
        return Edge::bottom;
    if (free.right() < whole.right())
        return Edge::right;
    if (free.left() > whole.left())
        return Edge::left;
    return std::nullopt;
}

bool isOnPanel(QPoint position, const ScreenArea& screen)
{
    if (!screen.geometry.contains(position))
        return false;
    if (panelEdge(screen))
        return !screen.available.contains(position);
    const QPoint fromStart = position - screen.geometry.topLeft();
    const QPoint fromEnd = screen.geometry.bottomRight() - position;
    const bool isByAnEdge = std::min({fromStart.x(), fromStart.y(), fromEnd.x(), fromEnd.y()}) < kPanelReach;
    const bool isWithinAWidget = fromStart.x() < kPanelReach && fromStart.y() < kPanelReach;
    return isByAnEdge && !isWithinAWidget;
}

QRect popoverRect(const QRect& anchor, QSize size, const ScreenArea& screen)
{
    const QRect& free = screen.available;
    const QRect near = anchor.isNull() ? trayCorner(screen) : anchor;
    const QPoint centre = near.center();
    std::optional<Edge> side;
    if (centre.y() < free.top())
        side = Edge::top;
    else if (centre.y() > free.bottom())
        side = Edge::bottom;
    else if (centre.x() < free.left())
        side = Edge::left;
    else if (centre.x() > free.right())
        side = Edge::right;

    QPoint position(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    if (side == Edge::top)
        position.setY(free.top());
    else if (side == Edge::bottom)
        position.setY(free.bottom() + 1 - size.height());
    else if (side == Edge::left)
        position.setX(free.left());
    else if (side == Edge::right)
        position.setX(free.right() + 1 - size.width());
    else {
        const int below = near.bottom() + 1 + kGap;
        const int above = near.top() - kGap - size.height();
        const bool fitsBelow = below + size.height() <= free.bottom() + 1 - kGap;
        position.setY(!fitsBelow && above >= free.top() + kGap ? above : below);
    }

    // The popover touches the panel, and keeps a gap from the other edges.
    const int left = free.left() + (side == Edge::left ? 0 : kGap);
    const int top = free.top() + (side == Edge::top ? 0 : kGap);
    const int right = free.right() + 1 - (side == Edge::right ? 0 : kGap) - size.width();
    const int bottom = free.bottom() + 1 - (side == Edge::bottom ? 0 : kGap) - size.height();
    return {QPoint(clamped(position.x(), left, right), clamped(position.y(), top, bottom)), size};
}

} // namespace vantorel::Placement
