#include "toolkit/TooltipBubble.h"

#include "toolkit/Layout.h"
#include "toolkit/Text.h"

#include <QEvent>
#include <QPainter>

namespace vantorel {
namespace {

constexpr QMargins kPadding = sides(8, 4);

TextBlock textOf(const QString& content, int bubbleWidth)
{
    return {{content, {Fonts::smallFont(), Colors::primaryWhite}},
            {.maxLines = 4},
            bubbleWidth - kPadding.left() - kPadding.right()};
}

} // namespace

TooltipBubble::TooltipBubble(QWidget* container)
    : QWidget(container)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    container->setAttribute(Qt::WA_Hover);
    container->installEventFilter(this);
}

void TooltipBubble::showAt(const QString& content, QPoint position, int maxWidth)
{
    const QSize room = parentWidget()->size();
    m_content = content;
    m_maxWidth = std::min(maxWidth, room.width());
    const QSize size = textOf(content, m_maxWidth).size().grownBy(kPadding).expandedTo({0, 22});
    const auto start = [](int centre, int length, int limit) {
        return std::max(0, std::min(centre - length / 2, limit - length));
    };
    setGeometry(
        {{start(position.x(), size.width(), room.width()), start(position.y(), size.height(), room.height())},
         size});
    raise();
    show();
    update();
}

bool TooltipBubble::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: hide(); break;
    default: break;
    }
    return false;
}

void TooltipBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Surface{.fill = Colors::withOpacity(Qt::black, 0.6F), .radius = 2}.draw(painter, rect());
    textOf(m_content, m_maxWidth).draw(painter, rect() - kPadding);
}

} // namespace vantorel
