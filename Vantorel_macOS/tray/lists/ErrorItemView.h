#pragma once

#include "toolkit/TextStyle.h"
#include "tray/lists/ItemDelegate.h"

namespace vantorel {

/// What a failed and a conflicted row share: the file's icon and name, the delete button, the line below.
class ErrorItemView : public ItemDelegate {
protected:
    static constexpr int nameHeight = 21;
    static constexpr int detailHeight = 18;

    ErrorItemView(int rowHeight, ItemAction onDelete);

    /// Between the icon and the button: the name's line and `detailLines` more, centred in the row.
    static QRect textColumn(const QRect& row, int detailLines);
    static QRect detailLine(const QRect& column, int index);

    /// As much of `line` as the text covers.
    static QRect textRect(const QRect& line, const QString& text, const TextStyle& style);
    static QRect nameRect(const QRect& line, const SyncedItemModel& item);

    Hotspot deleteButton(const QRect& row, const SyncedItemModel& item) const;

    void paintFrame(QPainter& painter, const QRect& row, const QRect& nameLine,
                    const SyncedItemModel& item) const;

private:
    ItemAction m_onDelete;
};

} // namespace vantorel
