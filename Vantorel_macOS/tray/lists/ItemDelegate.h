#pragma once

#include "status/SyncedItemModel.h"
#include "toolkit/Clickable.h"

#include <QAbstractItemDelegate>

namespace vantorel {

class ItemListView;

/// A part of a row that answers the pointer and the keyboard.
struct Hotspot {
    QRect rect;
    /// Plain text.
    QString toolTip;
    /// What a screen reader calls it, unless it stands for the whole row.
    QString name;
    Action onClick;
    Action onDoubleClick;
    /// Triggers it from anywhere in the row.
    std::optional<Qt::Key> shortcut;

    /// What the keyboard does with it.
    const Action& action() const { return onClick ? onClick : onDoubleClick; }
};

/// Draws the rows of an `ItemListView`, and says what their parts do. No row is ever a widget.
class ItemDelegate : public QAbstractItemDelegate {
public:
    using ItemAction = std::function<void(const SyncedItemModel&)>;

    /// In the keyboard's order. Where they overlap, the later one answers the pointer.
    virtual QList<Hotspot> hotspots(const QRect& row, const SyncedItemModel& item) const = 0;

    /// What a screen reader says for the row.
    virtual QString spokenText(const SyncedItemModel& item) const = 0;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const final { return {0, m_rowHeight}; }

protected:
    explicit ItemDelegate(int rowHeight)
        : m_rowHeight(rowHeight)
    {}

    virtual void paintRow(QPainter& painter, const QRect& row, const SyncedItemModel& item) const = 0;

    ItemListView& list() const;
    bool isUnderPointer(const QRect& rect) const;

    /// Shows the item in the file manager; for an upload that failed, the folder that it was meant for.
    static Action revealing(const SyncedItemModel& item);

    /// A square at `x`, in the middle of the row's height.
    static QRect iconRect(const QRect& row, int x, int side);

private:
    int m_rowHeight;
};

} // namespace vantorel
