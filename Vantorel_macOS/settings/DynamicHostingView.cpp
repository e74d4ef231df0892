#include "settings/DynamicHostingView.h"

#include "Platform/desktop/X11.h"

#include <QEvent>
#include <QScreen>

namespace vantorel {
namespace {

// The desktop tells a window where it is and how big, but not when the user takes hold of its frame or
// lets go. A gesture lasts while a mouse button is down, and for a last change a moment after.
constexpr Duration kGesturePause = 400ms;

} // namespace

DynamicHostingView::DynamicHostingView(int width)
    : Panel({.fill = Colors::primaryWhite})
{
    setFixedWidth(width);
}

DynamicHostingView::~DynamicHostingView()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

QSize DynamicHostingView::sizeHint() const
{
    return {minimumWidth(), m_height};
}

void DynamicHostingView::setContentHeight(int height)
{
    m_contentHeight = height;
    if (m_isUserInteracting)
        m_isHeightPending = true;
    else
        applyContentHeight();
}

bool DynamicHostingView::event(QEvent* event)
{
    // An ancestor that changes its window tells only itself, but showing reaches everything inside.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    return Panel::event(event);
}

bool DynamicHostingView::eventFilter(QObject* watched, QEvent* event)
{
    // What this program asks of its window arrives at once; what the desktop does to it, later and
    // spontaneously. The window manager also moves a window of its own accord, as it puts it on the screen,
    // but the user does so only with a mouse button held down.
    const bool isChange = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == m_window && isChange && event->spontaneous() && m_window->isVisible()
        && (m_isUserInteracting || X11::isPointerButtonDown()))
        userMovedOrResized();
    return Panel::eventFilter(watched, event);
}

void DynamicHostingView::watchWindow()
{
    QWidget* const host = window() == this ? nullptr : window();
    if (host == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = host;
    if (host)
        host->installEventFilter(this);
    endInteraction();
}

void DynamicHostingView::userMovedOrResized()
{
    m_isUserInteracting = true;
    m_interactionEnd.start(kGesturePause, [this] {
        if (X11::isPointerButtonDown())
            userMovedOrResized();
        else
            endInteraction();
    });
}

void DynamicHostingView::endInteraction()
{
    m_interactionEnd.stop();
    m_isUserInteracting = false;
    if (std::exchange(m_isHeightPending, false))
        applyContentHeight();
}

void DynamicHostingView::applyContentHeight()
{
    // The real frame is not known until the window is on the screen.
    constexpr int kRoomForFrame = 48;
    const int height = std::min(m_contentHeight, screen()->availableSize().height() - kRoomForFrame);
    if (std::exchange(m_height, height) == height)
        return;
    // A window that keeps to its content follows this at once; one that the user may resize is given it.
    // Either keeps its top edge where it was.
    updateGeometry();
    if (m_window && m_window->isVisible())
        m_window->resize(m_window->width(), m_window->height() + height - this->height());
}

} // namespace vantorel
