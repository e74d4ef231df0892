#include "status/ReportStore.h"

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
    const ReportList::Entry entry(std::move(report), m_arrivals++);
    const SyncInfo& stored = entry.report();
    m_byKey.emplace(stored.reportKey, entry);
    if (stored.task.file)
        m_keysByLocalId.emplace(stored.task.file->localId, stored.reportKey);

    m_all.insert(entry);
    if (ReportList* const list = problemListFor(stored))
        list->insert(entry);
    m_finishedCount += isFinished(stored) ? 1 : 0;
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
