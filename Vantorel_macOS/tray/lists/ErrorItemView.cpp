#include "tray/lists/ErrorItemView.h"

#include "Common/Localization.h"
#include "toolkit/Images.h"
#include "toolkit/Layout.h"
#include "toolkit/Text.h"

#include <QPainter>

namespace vantorel {
namespace {

constexpr int kGap = 16;
constexpr int kIconSide = 24;
constexpr int kButtonSide = 28;
constexpr int kButtonImageSide = 16;
constexpr int kButtonMargin = 18;

} // namespace

ErrorItemView::ErrorItemView(int rowHeight, ItemAction onDelete)
    : ItemDelegate(rowHeight)
    , m_onDelete(std::move(onDelete))
{}

QRect ErrorItemView::textColumn(const QRect& row, int detailLines)
{
    const int inset = (row.height() - nameHeight - detailLines * detailHeight) / 2;
    return row.adjusted(kGap + kIconSide + kGap, inset, -(kGap + kButtonSide + kButtonMargin), -inset);
}

QRect ErrorItemView::detailLine(const QRect& column, int index)
{
    return {column.left(), column.top() + nameHeight + index * detailHeight, column.width(), detailHeight};
}

QRect ErrorItemView::textRect(const QRect& line, const QString& text, const TextStyle& style)
{
    const int width = TextBlock({text, style}, {}, line.width()).size().width();
    return {line.topLeft(), QSize(std::min(width, line.width()), line.height())};
}

QRect ErrorItemView::nameRect(const QRect& line, const SyncedItemModel& item)
{
    return textRect({line.topLeft(), QSize(line.width(), nameHeight)}, item.name, TextStyle().emphasized());
}

Hotspot ErrorItemView::deleteButton(const QRect& row, const SyncedItemModel& item) const
{
    const QString name = localized("list_fail_crash_delete");
    return {.rect = iconRect(row, row.width() - kButtonMargin - kButtonSide, kButtonSide),
            .toolTip = name,
            .name = name,
            .onClick = [this, item] { m_onDelete(item); },
            .shortcut = Qt::Key_Delete};
}

void ErrorItemView::paintFrame(QPainter& painter, const QRect& row, const QRect& nameLine,
                               const SyncedItemModel& item) const
{
    drawImage(painter, iconRect(row, kGap, kIconSide), item.fileExtension());

    const bool isNameHovered = isUnderPointer(row) && isUnderPointer(nameRect(nameLine, item));
    drawText(painter, {nameLine.topLeft(), QSize(nameLine.width(), nameHeight)}, item.name,
             isNameHovered ? TextStyle().emphasized() : TextStyle());

    const QRect button = deleteButton(row, item).rect;
    if (isUnderPointer(button))
        Surface{.fill = Colors::hoverGray900, .radius = kButtonSide / 2}.draw(painter, button);
    drawImage(painter, button - all((kButtonSide - kButtonImageSide) / 2), "close");

    painter.fillRect(0, row.bottom(), row.width(), 1, Colors::primaryGray110);
}

} // namespace vantorel
