#pragma once

#include "status/SyncedItemModel.h"

#include <QWidget>

namespace vantorel {

class ItemDelegate;
class ItemListView;
class Label;

/// One tab of the window of failed and conflicted items: what its items are, how many, and their rows.
class ErrorListView : public QWidget {
public:
    /// `totalFormat` takes the count. Takes `rows` over.
    ErrorListView(const QString& description, QString totalFormat, ItemDelegate* rows);

    void setItems(const SyncedItemList& items);

    /// How many items there are, as the tab says it above its rows.
    QString summary() const;

private:
    void showItems();

    QString m_totalFormat;
    SyncedItemList m_items;
    Label* m_total;
    ItemListView* m_list;
};

} // namespace vantorel
