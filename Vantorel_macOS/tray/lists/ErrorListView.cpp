#include "tray/lists/ErrorListView.h"

#include "Common/Localization.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"
#include "tray/lists/ItemListView.h"

namespace vantorel {

ErrorListView::ErrorListView(const QString& description, QString totalFormat, ItemDelegate* rows,
                             Filter hasRow)
    : m_totalFormat(std::move(totalFormat))
    , m_hasRow(std::move(hasRow))
    , m_total(new Label({}, TextStyle::Subtitle()))
    , m_list(new ItemListView(rows))
{
    setLayout(column({}, {
                             space(16),
                             paragraph(description, TextStyle::Subtitle()),
                             space(30),
                             m_total,
                             space(12),
                             separator(Colors::primaryGray700),
                             expanding(m_list),
                         }));
    showItems();
}

void ErrorListView::setItems(const SyncedItemList& items)
{
    // Most reports concern neither a failure nor a conflict.
    if (items.isSharedWith(m_items))
        return;
    m_items = items;
    showItems();
}

QString ErrorListView::summary() const
{
    return m_total->text();
}

void ErrorListView::showItems()
{
    m_total->setText(formatted(m_totalFormat, {QString::number(m_items.size())}));
    m_list->setAccessibleName(m_total->text());
    m_list->setItems(m_hasRow ? m_items.filtered(m_hasRow) : m_items);
}

} // namespace vantorel
