#pragma once

#include "status/SyncedItemModel.h"

#include <QWidget>

#include <functional>

namespace vantorel {

class ItemDelegate;
class ItemListView;
class Label;

/// One tab of the window of failed and conflicted items: what its items are, how many, and their rows.
class ErrorListView : public QWidget {
public:
    using Filter = std::function<bool(const SyncedItemModel&)>;

    /// `totalFormat` takes the count of all the items; only those that `hasRow` accepts get a row. Takes
    /// `rows` over.
    ErrorListView(const QString& description, QString totalFormat, ItemDelegate* rows, Filter hasRow = {});

    void setItems(const SyncedItemList& items);

    /// How many items there are, as the tab says it above its rows.
    QString summary() const;

private:
    void showItems();

    QString m_totalFormat;
    Filter m_hasRow;
    SyncedItemList m_items;
    Label* m_total;
    ItemListView* m_list;
};

} // namespace vantorel
