#include "toolkit/Placeholder.h"

#include "support/LayoutMetrics.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

namespace vantorel {

QWidget* placeholder(QWidget* above, const QString& text, QWidget* below)
{
    using namespace LayoutMetrics;
    return group(column({.spacing = Spacing::medium, .margins = all(Inset::huge)},
                        {
                            stretch(),
                            aligned(above, Qt::AlignHCenter),
                            paragraph(text, {.color = Colors::greyTextColor}, Qt::AlignCenter),
                            aligned(below, Qt::AlignHCenter),
                            stretch(),
                        }));
}

} // namespace vantorel
