#include "tray/FailConflictView.h"

#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Workspace.h"
#include "status/SyncViewModel.h"
#include "toolkit/Button.h"
#include "toolkit/DriveAlert.h"
#include "toolkit/SegmentedView.h"
#include "tray/WhileShown.h"
#include "tray/lists/ConflictItemView.h"
#include "tray/lists/ErrorListView.h"
#include "tray/lists/FailItemView.h"

namespace vantorel {
namespace {

constexpr int kMargin = 24;

Button* bottomButton(const QString& title, Action action)
{
    ButtonStyle style = ButtonStyle::secondary();
    style.text.color = Colors::primaryGray700;
    auto* button = new Button(title, style, std::move(action));
    button->setFixedSize(100, 40);
    return button;
}

void openHelp(const QString& address)
{
    Workspace::openWebAddress(QUrl(address, QUrl::StrictMode));
}

} // namespace

FailConflictView::FailConflictView(SyncViewModel& syncViewModel)
    : Panel({.fill = Colors::primaryWhite})
    , m_viewModel(syncViewModel)
    , m_tabs(new SegmentedBar(
          {localized("list_fail_crash_failtab"), localized("list_fail_crash_crashtab")},
          [this](int) { switchTab(); }, kMargin, kMargin))
    , m_failedList(new ErrorListView(
          localized("list_fail_crash_failtab_desc"), localized("list_fail_crash_failtab_count"),
          new FailItemView([this](const auto& item) { askToDelete(item); }, openHelp)))
    , m_conflictedList(new ErrorListView(
          localized("list_fail_crash_crashtab_desc"), localized("list_fail_crash_crashtab_count"),
          new ConflictItemView([this](const auto& item) { deleteItem(item); }),
          // A report that has lost one of its two versions is still counted, but has nothing to compare.
          [](const SyncedItemModel& item) {
              return std::holds_alternative<SyncedItemModel::Conflicted>(item.syncedItemState);
          }))
    , m_retryButton(bottomButton(localized("list_fail_crash_sync_retry"), [this] { retry(); }))
{
    auto* deleteAll = bottomButton(localized("list_fail_crash_all_delete"), [this] { askToDeleteAll(); });
    QLayout* buttons = row({.spacing = 8, .margins = sides(kMargin)}, {stretch(), m_retryButton, deleteAll});
    QWidget* bottomBar = group(column({}, {separator(), stretch(), buttons, stretch()}));
    bottomBar->setFixedHeight(88);

    setFixedSize(600, 616);
    setLayout(column({.margins = {0, 16, 0, 0}},
                     {
                         m_tabs,
                         expanding(column({.margins = sides(kMargin)}, {m_failedList, m_conflictedList})),
                         bottomBar,
                     }));

    showSelectedTab();
    refreshWhileShown(this, m_viewModel.changed, [this] { refresh(); });
}

bool FailConflictView::isOnFailedTab() const
{
    return m_tabs->selectedIndex() == 0;
}

void FailConflictView::showSelectedTab()
{
    m_failedList->setVisible(isOnFailedTab());
    m_retryButton->setVisible(isOnFailedTab());
    m_conflictedList->setVisible(!isOnFailedTab());
}

/// A screen reader hears that the tab is selected, and then what its page holds.
void FailConflictView::switchTab()
{
    showSelectedTab();
    accessibility::announce(m_tabs, (isOnFailedTab() ? m_failedList : m_conflictedList)->summary());
}

void FailConflictView::refresh()
{
    m_failedList->setItems(m_viewModel.failedItems());
    m_conflictedList->setItems(m_viewModel.conflictedItems());
}

void FailConflictView::retry()
{
    if (!m_viewModel.failedItems().isEmpty())
        track(BrannicEventType::syncFailedResync);
    else if (!m_viewModel.conflictedItems().isEmpty())
        track(BrannicEventType::syncConflictResync);
    m_viewModel.retry.send();
}

void FailConflictView::askToDeleteAll()
{
    const bool isFailed = isOnFailedTab();
    if ((isFailed ? m_viewModel.failedItems() : m_viewModel.conflictedItems()).isEmpty())
        return;
    ask(localized("list_fail_crash_delete_all_alert"), {}, [this, isFailed] {
        track(isFailed ? BrannicEventType::syncFailedDeleteAll : BrannicEventType::syncConflictDeleteAll);
        (isFailed ? m_viewModel.deleteAllFailedItems : m_viewModel.deleteAllConflictedItems).send();
    });
}

void FailConflictView::askToDelete(const SyncedItemModel& item)
{
    m_viewModel.pendingDeletedItem = item;
    // Rows move as reports come in, so the question names the file that it is about.
    ask(localized("list_fail_crash_delete_alert"), item.name,
        [this] { deleteItem(m_viewModel.pendingDeletedItem); });
}

void FailConflictView::deleteItem(const std::optional<SyncedItemModel>& item)
{
    if (!item || !item->localId)
        return;
    const QString localId = *item->localId;
    m_viewModel.pendingDeletedItem.reset();
    m_viewModel.deleteFailedItem.send(localId);
}

void FailConflictView::ask(const QString& question, const QString& detail, Action onConfirm)
{
    (new DriveAlert(question, detail, localized("alert_confirm"), localized("alert_cancel"),
                    std::move(onConfirm)))
        ->showOver(this);
}

void FailConflictView::track(BrannicEventType event) const
{
    if (m_viewModel.trackBrannicEvent)
        m_viewModel.trackBrannicEvent(event);
}

} // namespace vantorel
