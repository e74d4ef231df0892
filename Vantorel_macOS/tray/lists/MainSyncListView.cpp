#include "tray/lists/MainSyncListView.h"

#include "Common/Localization.h"
#include "status/SyncViewModel.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"
#include "tray/WhileShown.h"
#include "tray/lists/ItemListView.h"
#include "tray/lists/SyncedItemView.h"

namespace vantorel {

MainSyncListView::MainSyncListView(SyncViewModel& viewModel)
    : m_viewModel(viewModel)
    , m_list(new ItemListView(new SyncedItemView(viewModel)))
    , m_guide(paragraph({}, {}, Qt::AlignCenter))
    , m_emptyState(group(column({.margins = sides(32)}, {stretch(), m_guide, stretch()})))
{
    m_list->setAccessibleName(localized("tray_recent_items"));
    setLayout(column({}, {m_list, m_emptyState}));

    m_list->itemUnderPointer.changes().subscribe(
        this, [this](const std::optional<SyncedItemModel>& item) { m_viewModel.hoveringItem.set(item); });
    refreshWhileShown(this, viewModel.changed, [this] { refresh(); });
}

void MainSyncListView::refresh()
{
    const bool isLoggedIn = m_viewModel.isLoggedIn.get();
    const bool hasList = isLoggedIn && !m_viewModel.displayedItems().isEmpty()
                         && m_viewModel.appStatus().kind != AppStatus::Kind::networkOff;
    const QString status = m_viewModel.status();

    m_list->setItems(m_viewModel.displayedItems());
    // A new status comes with new rows at the top.
    if (std::exchange(m_shownStatus, status) != status)
        m_list->scrollToTop();
    m_list->setVisible(hasList);

    // Signed out, the guide is plain text on its own.
    if (isLoggedIn)
        m_guide->setAttributedText(
            AttributedString::styled(status, Fonts::defaultFont(), Colors::primaryGray580));
    else
        m_guide->setText(localized("SYSTRAY_WINDOW_GUIDE_LOGOUT"));
    m_emptyState->setVisible(!hasList);
}

} // namespace vantorel
