#pragma once

#include "Platform/system/Subject.h"
#include "tray/lists/ItemDelegate.h"

#include <QListView>

namespace vantorel {

/// A list of synced items in which only the visible rows cost anything. Up and Down move between rows,
/// Left and Right between the parts of a row, and Enter or Space triggers the part.
class ItemListView : public QListView {
public:
    /// Takes `delegate` over.
    explicit ItemListView(ItemDelegate* delegate);

    /// Shows a copy of `items`, which must be cheap to make. The scroll position and the current row stay.
    void setItems(const auto& items)
    {
        setRows(static_cast<int>(items.size()), [items](int row) { return items.at(row); });
    }

    SyncedItemModel item(const QModelIndex& index) const;

    /// As wide as the list, so that nothing in a row moves when the scroll bar appears over its margin.
    QRect rowRect(const QModelIndex& index) const;

    /// The part of the current row that the keyboard is on.
    Hotspot currentHotspot() const;

    /// In the viewport, while the pointer is there.
    std::optional<QPoint> pointer() const { return m_pointer; }

    /// Follows the pointer, and the rows that move beneath it.
    Published<std::optional<SyncedItemModel>> itemUnderPointer;

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class Model;
    using Rows = std::function<SyncedItemModel(int row)>;

    struct Press {
        qint64 reportKey;
        QRect hotspot;
        bool operator==(const Press&) const = default;
    };

    void setRows(int count, Rows rows);
    void keepCurrent(qint64 reportKey, int row);
    QString spokenText(const QModelIndex& index) const;

    QList<Hotspot> hotspots(const QModelIndex& index) const;
    QList<Hotspot> keyboardHotspots() const;
    Hotspot hotspotAt(QPoint position) const;
    std::optional<Press> pressAt(QPoint position) const;

    void movePointer(std::optional<QPoint> position);
    void handleButton(const QMouseEvent& event);
    void makeCurrent(const QModelIndex& index);
    void moveInRow(int step);

    ItemDelegate* m_delegate;
    Model* m_model;
    std::optional<QPoint> m_pointer;
    /// Rows move as reports come in, so a click counts only if it ends on what it began on.
    std::optional<Press> m_press;
    qsizetype m_currentHotspot = 0;
};

} // namespace vantorel
