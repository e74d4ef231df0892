#include "Platform/desktop/Window.h"

#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/LightPalette.h"
#include "Platform/desktop/X11.h"

#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace vantorel {
namespace {

bool isShownInTaskBar = true;

Qt::WindowFlags flagsFor(const WindowOptions& options)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, options.isClosable);
    flags.setFlag(Qt::WindowMinimizeButtonHint, options.isMinimizable);
    flags.setFlag(Qt::WindowMaximizeButtonHint, options.isResizable);
    return flags;
}

QRect areaUnderCursor()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

} // namespace

Window::Window(const WindowOptions& options, QWidget* content)
    : QWidget(nullptr, flagsFor(options))
    , m_options(options)
    , m_content(content)
{
    setWindowTitle(options.title);
    accessibility::setRole(this, QAccessible::Window);
    // A window without a title is what its content is, such as the card of a question.
    if (options.title.isEmpty())
        setAccessibleName(content->accessibleName());
    setPalette(lightPalette());
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(content);
    if (!options.isResizable)
        layout->setSizeConstraint(QLayout::SetNoConstraint);
}

void Window::setShownInTaskBar(bool isShown)
{
    isShownInTaskBar = isShown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && dynamic_cast<Window*>(widget))
            X11::setShownInTaskBar(*widget, isShown);
    }
}

void Window::setVisible(bool isVisible)
{
    if (isVisible && !testAttribute(Qt::WA_Moved)) {
        ensurePolished();
        fitContent();
        centreIn(areaUnderCursor());
        m_isAwaitingFrame = true;
    }
    QWidget::setVisible(isVisible);
}

void Window::bringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    X11::activate(*this);
}

bool Window::event(QEvent* event)
{
    const bool isShowing = event->type() == QEvent::Show && !event->spontaneous();
    if (isShowing)
        X11::setShownInTaskBar(*this, isShownInTaskBar);
    if ((isShowing || event->type() == QEvent::LayoutRequest) && !m_options.isResizable)
        fitContent();
    // Until the window manager has framed the window, its title bar is left out of the centring, and a window
    // nearly as tall as the screen would reach under a panel at the bottom.
    const bool mayBeFramed = event->type() == QEvent::Move || event->type() == QEvent::Resize
                             || event->type() == QEvent::WindowActivate;
    if (m_isAwaitingFrame && mayBeFramed && isVisible() && frameGeometry() != geometry()) {
        m_isAwaitingFrame = false;
        centreIn(screen()->availableGeometry());
    }
    return QWidget::event(event);
}

void Window::keyPressEvent(QKeyEvent* event)
{
    // A key that is held down must not close the window behind the alert that it was meant for.
    if (event->matches(QKeySequence::Cancel) && !event->isAutoRepeat() && m_options.isClosable)
        close();
    else
        QWidget::keyPressEvent(event);
}

void Window::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous() && !m_options.isClosable)
        return event->ignore();
    // Hidden before anyone hears of it, so that what they change as it goes, such as emptying its list, is
    // neither shown nor told to a screen reader, which would find nothing there when it asked what was said.
    hide();
    closed.send();
}

QSize Window::fittingSize() const
{
    const QSize wanted = m_options.size.isValid() ? m_options.size : layout()->sizeHint();
    QSize size = wanted.expandedTo(layout()->minimumSize()).boundedTo(m_content->maximumSize());
    if (layout()->hasHeightForWidth()) {
        size.setHeight(m_options.size.isValid()
                           ? std::max(size.height(), layout()->minimumHeightForWidth(size.width()))
                           : layout()->heightForWidth(size.width()));
    }
    return size.boundedTo(m_content->maximumSize());
}

void Window::centreIn(const QRect& area)
{
    const QSize frame = frameGeometry().size();
    const QSize margin = ((area.size() - frame) / 2).expandedTo({0, 0});
    move(area.x() + margin.width(), area.y() + margin.height());
}

void Window::fitContent()
{
    const int earlierHeight = height();
    if (m_options.isResizable)
        resize(fittingSize());
    else
        setFixedSize(fittingSize());

    // A window grows downwards, and must not push its last controls off the screen.
    const QRect area = screen()->availableGeometry();
    const int overhang = frameGeometry().bottom() - area.bottom();
    if (isVisible() && height() > earlierHeight && overhang > 0)
        move(x(), std::max(area.top(), y() - overhang));
}

} // namespace vantorel
