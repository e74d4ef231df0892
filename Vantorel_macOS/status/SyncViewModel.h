#pragma once

#include "Common/AppStatus.h"
#include "Networker/models/User.h"
#include "Platform/system/Subject.h"
#include "QXLogin/LoginInfo.h"
#include "status/SyncedItemModel.h"
#include "support/BrannicEventType.h"
#include "support/Debouncer.h"

namespace vantorel {

/// What the tray shows of the sync, and what the user asks for there.
class SyncViewModel : public QObject {
public:
    SyncViewModel();

    /// Sent from the event loop after anything here has changed, once for a burst of changes.
    Subject<> changed;

    // The views send these, and the application acts on them.
    Subject<> openFinder, openWeb, openTrash, login, logout, openFailConflict, restartSync, resumeSync,
        cancelSync, openPersonalInfo, openSettings, ipErrorPublisher, retry, deleteAllFailedItems,
        deleteAllConflictedItems;
    /// Carries the item's local id.
    Subject<QString> deleteFailedItem;
    std::function<void(BrannicEventType)> trackBrannicEvent;

    // The application sets these.
    Published<bool> isLoggedIn;
    Published<std::optional<LoginInfo::User>> user;
    Published<std::optional<UserDetail>> userDetail;

    /// The row under the pointer.
    Published<std::optional<SyncedItemModel>> hoveringItem;
    /// The failed item whose deletion awaits confirmation.
    std::optional<SyncedItemModel> pendingDeletedItem;

    void updateStatus(const AppStatus& status);
    void updateReports(const QList<SyncInfo>& reports, const ReportList& failed,
                       const ReportList& conflicted);
    /// Forgets the user who signed out, and their items.
    void reset();

    /// Its counts are those with which this kind of status began.
    const AppStatus& appStatus() const { return m_appStatus; }
    /// The status line, in the app language.
    QString status() const;
    QString statusIcon() const;
    bool shouldShowActionButton() const;

    qsizetype syncingTotal() const { return m_syncingTotal; }
    qsizetype syncingCompleted() const { return m_syncingCompleted; }
    /// How many items are left, once that is known and while there are any.
    std::optional<QString> syncingCountText() const;

    /// The recent items.
    const QList<SyncedItemModel>& displayedItems() const { return m_displayedItems; }
    const SyncedItemList& failedItems() const { return m_failedItems; }
    const SyncedItemList& conflictedItems() const { return m_conflictedItems; }
    qsizetype failedNumbers() const { return m_failedItems.size() + m_conflictedItems.size(); }

    /// No line is drawn above or below the hovered row, nor after the last.
    bool hidesSeparator(const SyncedItemModel& after) const;

private:
    void showCounts(qsizetype total, qsizetype completed);
    void scheduleRefresh();

    AppStatus m_appStatus;
    qsizetype m_syncingTotal = 0;
    qsizetype m_syncingCompleted = 0;
    Debouncer m_syncingCountDebouncer;

    QList<SyncedItemModel> m_displayedItems;
    SyncedItemList m_failedItems;
    SyncedItemList m_conflictedItems;
    bool m_isRefreshScheduled = false;
};

} // namespace vantorel
