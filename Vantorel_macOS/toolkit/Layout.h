#pragma once

#include "toolkit/Colors.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QWidget>

#include <variant>
#include <vector>

// With these a view's constructor looks like its screen:
//
//     setLayout(column({.spacing = 16, .margins = all(24)}, {
//         title,
//         expanding(scrolling(list)),
//         separator(),
//         row({.spacing = 8}, {stretch(), cancel, confirm}),
//     }));

namespace vantorel {

/// A widget, a layout or a gap. A null widget is left out.
struct LayoutItem {
    LayoutItem(QWidget* widget)
        : content(widget)
    {}
    LayoutItem(QLayout* layout)
        : content(layout)
    {}
    explicit LayoutItem(int gap)
        : content(gap)
    {}

    std::variant<QWidget*, QLayout*, int> content;
    int stretch = 0;
    Qt::Alignment alignment;
};

struct StackOptions {
    int spacing = 0;
    QMargins margins;
    /// For the widgets that have no alignment of their own. Without one they fill the stack's breadth.
    /// A label that wraps must fill a column: give the label the alignment instead.
    Qt::Alignment alignment;
};

QBoxLayout* column(const StackOptions& options, const std::vector<LayoutItem>& items);
QBoxLayout* row(const StackOptions& options, const std::vector<LayoutItem>& items);

/// A fixed gap, besides the stack's spacing.
LayoutItem space(int length);
/// A gap that takes the room that is left.
LayoutItem stretch();
/// An item that takes the room that is left.
LayoutItem expanding(LayoutItem item);
LayoutItem aligned(LayoutItem item, Qt::Alignment alignment);

constexpr QMargins all(int margin)
{
    return {margin, margin, margin, margin};
}

constexpr QMargins sides(int horizontal, int vertical = 0)
{
    return {horizontal, vertical, horizontal, vertical};
}

template <class Widget>
Widget* sized(Widget* widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

/// A filled, and perhaps outlined, rounded rectangle.
struct Surface {
    QColor fill = Colors::clear;
    QColor border = Colors::clear;
    int radius = 0;

    void draw(QPainter& painter, const QRectF& rect) const;
};

/// A widget with a surface behind its layout.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(const Surface& surface = {}, QLayout* content = nullptr);

    void setSurface(const Surface& surface);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Surface m_surface;
};

/// A layout as a widget, so that it can be hidden or sized as a whole.
QWidget* group(QLayout* content);

QWidget* separator(const QColor& color = Colors::primaryGray110,
                   Qt::Orientation orientation = Qt::Horizontal);

/// Scrolls `content` vertically; it has no frame and no ground of its own. Tab passes it by and goes to the
/// controls in it, bringing each into view.
QScrollArea* scrolling(QWidget* content);

} // namespace vantorel
