#include "Platform/desktop/EmbeddedIcon.h"

#include "Platform/desktop/X11.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantorel {
namespace {

constexpr int kSide = 22;

} // namespace

EmbeddedIcon::EmbeddedIcon()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    // The tray sizes its socket by the least that the window asks for.
    setMinimumSize(kSide, kSide);
    setGeometry(0, 0, kSide, kSide);
}

// Shown before the tray has taken it in, the window would be sized before its tray knows it.
bool EmbeddedIcon::dock()
{
    m_docking = X11::dockInTray(*this, [this] { show(); });
    return m_docking != nullptr;
}

void EmbeddedIcon::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void EmbeddedIcon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        clicked.send(event->button());
}

void EmbeddedIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_icon.paint(&painter, rect());
}

} // namespace vantorel
