#include "toolkit/SegmentedView.h"

#include "Platform/desktop/Accessibility.h"
#include "toolkit/Layout.h"
#include "toolkit/Text.h"

#include <QPainter>

namespace vantorel {
namespace {

constexpr int kHeight = 40;

} // namespace

SegmentedView::SegmentedView(int segmentedIndex, const QString& title, std::function<void(int)> select)
    : Clickable(title, [segmentedIndex, select = std::move(select)] { select(segmentedIndex); })
    , m_segmentedIndex(segmentedIndex)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    accessibility::setRole(this, QAccessible::PageTab);
}

void SegmentedView::setSelectedIndex(int selectedIndex)
{
    setChecked(selectedIndex == m_segmentedIndex);
}

QSize SegmentedView::sizeHint() const
{
    return {TextBlock({text(), TextStyle::Title()}, {}).size().width() + 8, kHeight};
}

void SegmentedView::paint(QPainter& painter)
{
    const QColor idle = isHovering() ? Colors::primaryGray900 : Colors::primaryGray700;
    drawText(painter, rect(), text(), {Fonts::boldFont(), isChecked() ? Colors::primaryBlue700 : idle},
             {.alignment = Qt::AlignCenter});
    if (isChecked())
        painter.fillRect(0, height() - 2, width(), 2, Colors::primaryBlue700);
}

SegmentedBar::SegmentedBar(const QStringList& titles, std::function<void(int)> select, int margin,
                           int spacing)
{
    const auto choose = [this, select = std::move(select)](int index) {
        setSelectedIndex(index);
        select(index);
    };
    QBoxLayout* tabs = row({.spacing = spacing, .margins = sides(margin)}, {});
    for (const QString& title : titles) {
        m_tabs << new SegmentedView(m_tabs.size(), title, choose);
        tabs->addWidget(m_tabs.last());
    }
    tabs->addStretch(1);
    setLayout(tabs);
    setFixedHeight(kHeight);
    setSelectedIndex(0);
    accessibility::setRole(this, QAccessible::PageTabList);
}

void SegmentedBar::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    for (SegmentedView* tab : std::as_const(m_tabs))
        tab->setSelectedIndex(index);
}

void SegmentedBar::setTitle(int index, const QString& title)
{
    m_tabs.at(index)->setText(title);
}

void SegmentedBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(0, height() - 1, width(), 1, Colors::gray300);
}

} // namespace vantorel
