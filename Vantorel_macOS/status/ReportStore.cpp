#include "status/ReportStore.h"

#include "Logger/Logger.h"

namespace vantorel {
namespace {

bool isFinished(const SyncInfo& report)
{
    return report.syncStatus == SyncStatus::error || report.syncStatus == SyncStatus::completed;
}

} // namespace

void ReportStore::merge(SyncInfo report)
{
    if (const auto found = m_byKey.find(report.reportKey); found != m_byKey.end()) {
        const SyncInfo& existing = found->second.report();
        // Progress must not make rows jump about, so it counts only where it takes up work that had stopped.
        if (report.syncStatus == SyncStatus::synchronizing) {
            if (existing.syncStatus != SyncStatus::paused && existing.syncStatus != SyncStatus::completed)
                return;
            report.reportDate = existing.reportDate;
        }
        remove(report.reportKey);
    }
    if (report.syncStatus != SyncStatus::cancelled)
        insert(std::move(report));
}

void ReportStore::removeFile(const QString& localId)
{
    auto next = m_keysByLocalId.lower_bound({localId, std::numeric_limits<qint64>::min()});
    while (next != m_keysByLocalId.end() && next->first == localId)
        remove((next++)->second);
}

void ReportStore::removeAll(const ReportList& list)
{
    while (!list.isEmpty())
        remove(list.at(0).reportKey);
}

void ReportStore::insert(SyncInfo report)
{
    const quint64 arrival = m_arrivals++;
    const ReportList::Entry entry(std::move(report), arrival);
    const SyncInfo& stored = entry.report();
    m_byKey.emplace(stored.reportKey, entry);
    if (stored.task.file)
        m_keysByLocalId.emplace(stored.task.file->localId, stored.reportKey);

    m_all.insert(entry);
    if (ReportList* const list = problemListFor(stored))
        list->insert(entry);
    m_finishedCount += isFinished(stored) ? 1 : 0;
    if (stored.syncStatus == SyncStatus::completed && !stored.task.isConflict()) {
        m_completedByArrival.emplace(arrival, stored.reportKey);
        m_arrivalOfCompleted.emplace(stored.reportKey, arrival);
    }
    makeRoom();
}

void ReportStore::makeRoom()
{
    if (m_byKey.size() <= kMostReports || m_completedByArrival.empty())
        return;
    if (!std::exchange(m_hasMadeRoom, true)) {
        Logger::warn(
            LogCategory::syncReport,
            QString("The extension has reported over %1 items: the oldest completed ones are forgotten")
                .arg(kMostReports));
    }
    while (m_byKey.size() > kMostReports && !m_completedByArrival.empty())
        remove(m_completedByArrival.begin()->second);
}

void ReportStore::remove(qint64 reportKey)
{
    const ReportList::Entry entry = std::move(m_byKey.extract(reportKey).mapped());
    const SyncInfo& stored = entry.report();
    if (stored.task.file)
        m_keysByLocalId.erase({stored.task.file->localId, reportKey});

    m_all.remove(entry);
    if (ReportList* const list = problemListFor(stored))
        list->remove(entry);
    m_finishedCount -= isFinished(stored) ? 1 : 0;
    if (const auto completed = m_arrivalOfCompleted.find(reportKey);
        completed != m_arrivalOfCompleted.end()) {
        m_completedByArrival.erase(completed->second);
        m_arrivalOfCompleted.erase(completed);
    }
}

ReportList* ReportStore::problemListFor(const SyncInfo& report)
{
    if (report.syncStatus == SyncStatus::error)
        return &m_failed;
    if (report.syncStatus == SyncStatus::completed && report.task.isConflict())
        return &m_conflicted;
    return nullptr;
}

} // namespace vantorel
