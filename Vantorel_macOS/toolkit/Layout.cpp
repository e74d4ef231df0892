#include "toolkit/Layout.h"

#include "Platform/system/Overloaded.h"

#include <QPainter>

namespace vantorel {
namespace {

template <class Box>
QBoxLayout* stack(const StackOptions& options, const std::vector<LayoutItem>& items)
{
    auto* box = new Box;
    box->setSpacing(options.spacing);
    box->setContentsMargins(options.margins);
    for (const LayoutItem& item : items) {
        match(
            item.content,
            [&](QWidget* widget) {
                if (widget)
                    box->addWidget(widget, item.stretch, item.alignment ? item.alignment : options.alignment);
            },
            [&](QLayout* layout) {
                if (!layout)
                    return;
                box->addLayout(layout, item.stretch);
                if (item.alignment)
                    layout->setAlignment(item.alignment);
            },
            [&](int gap) { item.stretch > 0 ? box->addStretch(item.stretch) : box->addSpacing(gap); });
    }
    return box;
}

} // namespace

QBoxLayout* column(const StackOptions& options, const std::vector<LayoutItem>& items)
{
    return stack<QVBoxLayout>(options, items);
}

QBoxLayout* row(const StackOptions& options, const std::vector<LayoutItem>& items)
{
    return stack<QHBoxLayout>(options, items);
}

LayoutItem space(int length)
{
    return LayoutItem(length);
}

LayoutItem stretch()
{
    return expanding(space(0));
}

LayoutItem expanding(LayoutItem item)
{
    item.stretch = 1;
    return item;
}

LayoutItem aligned(LayoutItem item, Qt::Alignment alignment)
{
    item.alignment = alignment;
    return item;
}

void Surface::draw(QPainter& painter, const QRectF& rect) const
{
    const bool hasBorder = border.alpha() > 0;
    const qreal inset = hasBorder ? 0.5 : 0;
    const qreal corner = std::max(radius - inset, 0.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasBorder ? QPen(border) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    painter.restore();
}

Panel::Panel(const Surface& surface, QLayout* content)
    : m_surface(surface)
{
    if (content)
        setLayout(content);
}

void Panel::setSurface(const Surface& surface)
{
    m_surface = surface;
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_surface.draw(painter, rect());
}

QWidget* group(QLayout* content)
{
    auto* widget = new QWidget;
    widget->setLayout(content);
    return widget;
}

QWidget* separator(const QColor& color, Qt::Orientation orientation)
{
    auto* line = new Panel({.fill = color});
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

QScrollArea* scrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

} // namespace vantorel
