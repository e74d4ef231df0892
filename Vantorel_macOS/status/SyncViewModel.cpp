#include "status/SyncViewModel.h"

#include "Common/Localization.h"

namespace vantorel {
namespace {

using Kind = AppStatus::Kind;

/// The first count of a run waits for the reports to settle, so that the line does not flicker.
constexpr Duration kFirstCountDelay = 800ms;

struct StatusLine {
    const char* textKey;
    const char* icon;
    bool hasActionButton;
};

StatusLine statusLine(Kind kind)
{
    switch (kind) {
    case Kind::syncing: return {"SYSTRAY_STATUS_READY", "sync_loading", true};
    case Kind::failed: return {"SYSTRAY_PAGE_NOHISTORY_UPTODATE", "sync_complete_icon", true};
    case Kind::pause: return {"SYSTRAY_WINDOW_GUIDE_SYNC_STOP", "sync_paused", true};
    case Kind::pauseConditionalAccess: return {"SYSTRAY_WINDOW_GUIDE_SYNC_STOP", "sync_paused", false};
    case Kind::networkOff: return {"SYSTRAY_PAGE_NETWORKS_DISCONNECT", "sync_networkError", false};
    case Kind::completed:
    case Kind::logout:
    case Kind::normal: break;
    }
    return {"SYSTRAY_PAGE_NOHISTORY_UPTODATE", "sync_complete_icon", false};
}

} // namespace

SyncViewModel::SyncViewModel()
{
    const auto refresh = [this](const auto&...) { scheduleRefresh(); };
    isLoggedIn.changes().subscribe(this, refresh);
    user.changes().subscribe(this, refresh);
    userDetail.changes().subscribe(this, refresh);
    hoveringItem.changes().subscribe(this, refresh);
    appLanguageChanged().subscribe(this, refresh);
}

void SyncViewModel::updateStatus(const AppStatus& status)
{
    if (status.kind != m_appStatus.kind) {
        m_appStatus = status;
        scheduleRefresh();
    }

    if (status.kind != Kind::syncing) {
        showCounts(0, 0);
    } else if (status.total < 1 || m_syncingTotal != 0) {
        showCounts(status.total, status.completed);
    } else {
        m_syncingCountDebouncer.debounce(kFirstCountDelay,
                                         [this, status] { showCounts(status.total, status.completed); });
    }
}

void SyncViewModel::updateReports(const QList<SyncInfo>& reports, const ReportList& failed,
                                  const ReportList& conflicted)
{
    m_displayedItems.clear();
    m_displayedItems.reserve(reports.size());
    for (const SyncInfo& report : reports)
        m_displayedItems.append(SyncedItemModel::makeSyncedItem(report));
    m_failedItems = SyncedItemList(failed);
    m_conflictedItems = SyncedItemList(conflicted);
    scheduleRefresh();
}

void SyncViewModel::reset()
{
    updateReports({}, {}, {});
    user.set(std::nullopt);
    userDetail.set(std::nullopt);
    hoveringItem.set(std::nullopt);
    pendingDeletedItem.reset();
}

QString SyncViewModel::status() const
{
    return localized(statusLine(m_appStatus.kind).textKey);
}

QString SyncViewModel::statusIcon() const
{
    return statusLine(m_appStatus.kind).icon;
}

bool SyncViewModel::shouldShowActionButton() const
{
    return statusLine(m_appStatus.kind).hasActionButton;
}

std::optional<QString> SyncViewModel::syncingCountText() const
{
    const qsizetype left = m_syncingTotal - m_syncingCompleted;
    if (left < 1)
        return std::nullopt;
    return localized("SYSTRAY_STATUS_SYNC_COUNT", left);
}

bool SyncViewModel::hidesSeparator(const SyncedItemModel& after) const
{
    if (hoveringItem.get() == after)
        return true;
    const qsizetype index = m_displayedItems.indexOf(after);
    return index >= 0
           && (index == m_displayedItems.size() - 1 || hoveringItem.get() == m_displayedItems.at(index + 1));
}

void SyncViewModel::showCounts(qsizetype total, qsizetype completed)
{
    m_syncingCountDebouncer.cancel();
    if (total == m_syncingTotal && completed == m_syncingCompleted)
        return;
    m_syncingTotal = total;
    m_syncingCompleted = completed;
    scheduleRefresh();
}

void SyncViewModel::scheduleRefresh()
{
    if (std::exchange(m_isRefreshScheduled, true))
        return;
    post(this, [this] {
        m_isRefreshScheduled = false;
        changed.send();
    });
}

} // namespace vantorel
