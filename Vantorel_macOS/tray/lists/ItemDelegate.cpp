#include "tray/lists/ItemDelegate.h"

#include "tray/lists/ItemListView.h"

#include <QPainter>

namespace vantorel {

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintRow(*painter, list().rowRect(index), list().item(index));
    if (index == list().currentIndex() && hasKeyboardFocus(&list()))
        drawFocusRing(*painter, list().currentHotspot().rect & list().visualRect(index), 4);
    painter->restore();
}

ItemListView& ItemDelegate::list() const
{
    return *static_cast<ItemListView*>(parent());
}

bool ItemDelegate::isUnderPointer(const QRect& rect) const
{
    const std::optional<QPoint> pointer = list().pointer();
    return pointer && rect.contains(*pointer);
}

Action ItemDelegate::revealing(const SyncedItemModel& item)
{
    return [identifier = item.isFailure() && item.isUploadFailure ? item.parentLocalId : item.localId] {
        if (identifier)
            SyncedItemModel::revealInFinder(*identifier);
    };
}

QRect ItemDelegate::iconRect(const QRect& row, int x, int side)
{
    return {x, row.top() + (row.height() - side) / 2, side, side};
}

} // namespace vantorel
