#include "Platform/desktop/Popover.h"

#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Compositor.h"
#include "Platform/desktop/LightPalette.h"
#include "Platform/desktop/Placement.h"
#include "Platform/desktop/X11.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace vantorel {
namespace {

constexpr int kRadius = 10;
constexpr QColor kBorder(0xc8, 0xcb, 0xd0);

/// Further than a window manager moves a window to keep it within the screen.
constexpr int kMovedAway = 32;

/// The press of a click closes the popover, and the panel reports that click only at its release.
constexpr Duration kLongestClick = 600ms;

// A popup grabs the mouse and the keyboard. That suits a menu, but not a window that may be left open for
// hours: the screen could not be locked. And Wayland has no popup without a parent.
Qt::WindowFlags flagsFor(const QWidget* parent)
{
    return Qt::FramelessWindowHint | (parent ? Qt::Popup : Qt::Tool | Qt::WindowStaysOnTopHint);
}

void sayOnceWhyItIsNotAtTheIcon()
{
    static bool hasSaid = false;
    if (!std::exchange(hasSaid, true))
        qWarning(
            "The tray opens where the Wayland compositor puts it, not at its icon, and may be listed as a "
            "window of its own: a Wayland client can neither place its windows nor keep them out of the "
            "task bar. Leave QT_QPA_PLATFORM unset, or set it to xcb, to have it open at the icon.");
}

bool isNear(QPoint one, QPoint other)
{
    return (one - other).manhattanLength() < QApplication::startDragDistance();
}

QPainterPath roundedOutline(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, kRadius, kRadius);
    return path;
}

} // namespace

/// Lies over the content, so that the corners are round whatever the content paints there.
class Popover::Rim : public QWidget {
public:
    explicit Rim(QWidget* popover)
        : QWidget(popover)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void fit()
    {
        setGeometry(parentWidget()->rect());
        raise();
        // Without a compositor nothing shines through a window, and its corners have to be cut off.
        m_isTranslucent = X11::supportsTranslucency();
        parentWidget()->setMask(m_isTranslucent ? QRegion() : cutShape());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath beyondBorder = roundedOutline(rect().adjusted(1, 1, -1, -1));
        beyondBorder.addRect(rect());
        painter.fillPath(beyondBorder, kBorder);
        if (m_isTranslucent) {
            QPainterPath corners = roundedOutline(rect());
            corners.addRect(rect());
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillPath(corners, Qt::black);
        }
    }

private:
    QRegion cutShape() const
    {
        QRegion shape(rect().adjusted(0, kRadius, 0, -kRadius));
        for (int row = 0; row < kRadius; ++row) {
            const int inset =
                qRound(kRadius - std::sqrt(std::pow(kRadius, 2) - std::pow(kRadius - row - 0.5, 2)));
            shape += rect().adjusted(inset, row, -inset, -row);
        }
        return shape;
    }

    bool m_isTranslucent = false;
};

Popover::Popover(ContentFactory makeContent, QWidget* parent)
    : QWidget(parent, flagsFor(parent))
    , m_makeContent(std::move(makeContent))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_QuitOnClose, false);
    accessibility::setRole(this, QAccessible::Window);
}

void Popover::showAt(const QRect& anchor)
{
    if (!m_content)
        build();
    m_anchor = anchor;
    ensurePolished();
    layout()->activate();
    place();
    // Qt ties a window that gains the focus to the application, and unties it only when another window
    // gains it, not when the window is hidden: each opening would add a tie that is never undone.
    if (const QWindow* window = windowHandle(); window && QGuiApplication::focusWindow() != window)
        QObject::disconnect(window, &QWindow::focusObjectChanged, qApp, nullptr);
    show();
    if (!parentWidget())
        X11::activate(*this);
}

void Popover::showAt(const QWidget* anchor)
{
    showAt(QRect(anchor->mapToGlobal(QPoint()), anchor->size()));
}

void Popover::toggleAt(const QRect& anchor)
{
    const Duration now = Scheduler::shared().now();
    const bool isDismissingClick =
        now < std::exchange(m_dismissingClickEnd, {}) && isNear(QCursor::pos(), m_dismissingClick);
    if (isVisible()) {
        // Some panels report both clicks of a double click on their icon, and the user meant it to open.
        if (now >= std::exchange(m_doubleClickEnd, {}))
            close();
    } else if (!isDismissingClick) {
        showAt(anchor);
        m_openingClick = QCursor::pos();
        // A control of our own reports only the clicks that it was given.
        if (!parentWidget())
            m_doubleClickEnd =
                now + std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
}

bool Popover::event(QEvent* event)
{
    const bool isHandled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        if (!event->spontaneous())
            didOpen();
        break;
    case QEvent::Hide:
        if (event->spontaneous()) // The user has gone to another workspace.
            close();
        else
            didClose();
        break;
    case QEvent::Resize:
        if (isVisible())
            place();
        break;
    case QEvent::Move:
        // An X window manager keeps to where a window asks to go; a Wayland compositor may not.
        if (isVisible() && !parentWidget() && X11::isUnderWayland()
            && (pos() - m_placed).manhattanLength() > kMovedAway && !std::exchange(m_hasAskedToMove, true))
            Compositor::move(*this, m_placed);
        break;
    case QEvent::WindowActivate:
        // A Wayland compositor tells its clients nothing of where their windows are. One that can be asked to
        // move a window is asked once the popover has the focus, which tells it which window is meant.
        if (!parentWidget() && Compositor::isWaylandClient() && !std::exchange(m_hasAskedToMove, true))
            Compositor::move(*this, m_placed);
        break;
    case QEvent::WindowDeactivate:
        if (!X11::isInUse() && !parentWidget() && !QApplication::activePopupWidget())
            dismiss(false);
        break;
    default: break;
    }
    return isHandled;
}

void Popover::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        close();
    else if (hasFocus() && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up))
        focusNextPrevChild(event->key() == Qt::Key_Down);
    else
        QWidget::keyPressEvent(event);
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), palette().window());
}

void Popover::build()
{
    setPalette(lightPalette());
    m_content = m_makeContent();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_content);
    m_rim = new Rim(this);
}

void Popover::place()
{
    const QScreen* screen = m_anchor.isNull() ? nullptr : QGuiApplication::screenAt(m_anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_placed =
        Placement::popoverRect(m_anchor, size(), {screen->geometry(), screen->availableGeometry()}).topLeft();
    move(m_placed);
    m_rim->fit();
}

void Popover::didOpen()
{
    m_hasAskedToMove = false;
    // The window itself has the focus until Tab or an arrow key moves it: Enter must not repeat the command
    // that was chosen last time.
    setFocus();
    if (parentWidget())
        return;
    X11::setShownInTaskBar(*this, false);
    if (!Compositor::placesWindowsAsAsked())
        sayOnceWhyItIsNotAtTheIcon();
    // Beside Wayland the focus may have gone on a click that the X server never saw, and its pointer tells
    // nothing of where that was. No click on a panel there takes the focus, so it was not the icon's.
    m_focusMonitor = X11::monitorFocusLoss(
        *this, [this] { post(m_focusMonitor.get(), [this] { dismiss(!X11::isUnderWayland()); }); });
    // A click on a panel or on the bare desktop does not move the focus. The X server saw this one, so its
    // pointer is where the click was. Beside Wayland the panels are not the X server's, so the click was not
    // on the icon, and the pointer stays there while it goes on to the panel.
    m_clickMonitor = X11::monitorClicks([this] {
        if (!isUnderCursor() && !isSecondOfDoubleClick())
            post(m_clickMonitor.get(), [this] { dismiss(!X11::isUnderWayland()); });
    });
    // GNOME beside Wayland says nothing of a click on the bare desktop, unless it lands on a window of ours.
    m_desktopCover = X11::coverDesktop();
}

void Popover::didClose()
{
    m_focusMonitor.reset();
    m_clickMonitor.reset();
    m_desktopCover.reset();
    m_doubleClickEnd = {};
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->windowType() == Qt::Popup)
            child->close();
    }
    closed.send();
}

void Popover::dismiss(bool isPointerWhereItHappened)
{
    if (isHidden()) // Closing takes the focus away too.
        return;
    if (isPointerWhereItHappened) {
        m_dismissingClick = QCursor::pos();
        m_dismissingClickEnd = Scheduler::shared().now() + kLongestClick;
    }
    close();
}

bool Popover::isSecondOfDoubleClick() const
{
    return Scheduler::shared().now() < m_doubleClickEnd && isNear(QCursor::pos(), m_openingClick);
}

bool Popover::isUnderCursor() const
{
    const QPoint cursor = QCursor::pos();
    const QWidget* popup = QApplication::activePopupWidget();
    return geometry().contains(cursor) || (popup && popup->geometry().contains(cursor));
}

} // namespace vantorel
