#include "settings/DynamicHostingView.h"

#include <QScreen>

namespace vantorel {

DynamicHostingView::DynamicHostingView(int width)
    : Panel({.fill = Colors::primaryWhite})
{
    setFixedWidth(width);
}

void DynamicHostingView::setContentHeight(int height)
{
    // The real frame is not known until the window is on the screen.
    constexpr int kRoomForFrame = 48;
    setFixedHeight(std::min(height, screen()->availableSize().height() - kRoomForFrame));
}

} // namespace vantorel
