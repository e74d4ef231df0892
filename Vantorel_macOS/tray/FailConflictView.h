#pragma once

#include "support/BrannicEventType.h"
#include "toolkit/Clickable.h"
#include "toolkit/Layout.h"

namespace vantorel {

class ErrorListView;
class SegmentedBar;
class SyncViewModel;
struct SyncedItemModel;

/// The content of the window of failed and conflicted items. Its size is fixed.
class FailConflictView : public Panel {
public:
    explicit FailConflictView(SyncViewModel& syncViewModel);

private:
    bool isOnFailedTab() const;
    void showSelectedTab();
    void switchTab();
    void refresh();

    void retry();
    void askToDeleteAll();
    void askToDelete(const SyncedItemModel& item);
    void deleteItem(const std::optional<SyncedItemModel>& item);
    void ask(const QString& question, const QString& detail, Action onConfirm);
    void track(BrannicEventType event) const;

    SyncViewModel& m_viewModel;
    SegmentedBar* m_tabs;
    ErrorListView* m_failedList;
    ErrorListView* m_conflictedList;
    QWidget* m_retryButton;
};

} // namespace vantorel
