#include "status/ReportList.h"

#include <algorithm>

namespace vantorel {
namespace {

constexpr qsizetype kLongestRun = 256;

int sortWeight(SyncStatus status)
{
    switch (status) {
    case SyncStatus::ready: return 0;
    case SyncStatus::synchronizing: return 1;
    case SyncStatus::paused: return 2;
    case SyncStatus::cancelled: return 3;
    case SyncStatus::error:
    case SyncStatus::completed: break;
    }
    return 4;
}

qsizetype positionIn(const QList<ReportList::Entry>& run, const ReportList::Entry& entry)
{
    return std::lower_bound(run.begin(), run.end(), entry) - run.begin();
}

} // namespace

ReportList::Entry::Entry(SyncInfo report, quint64 arrival)
    // The complement reverses the order as negation would, and cannot overflow.
    : m_rank(sortWeight(report.syncStatus), ~report.reportDate.toMSecsSinceEpoch(), arrival)
    , m_report(std::make_shared<const SyncInfo>(std::move(report)))
{}

ReportList::ReportList(const QList<SyncInfo>& reports)
{
    for (const SyncInfo& report : reports)
        insert({report, static_cast<quint64>(m_size)});
}

const SyncInfo& ReportList::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_size);
    auto run = m_runs.begin();
    for (; index >= run->size(); ++run)
        index -= run->size();
    return run->at(index).report();
}

QList<SyncInfo> ReportList::first(qsizetype count) const
{
    QList<SyncInfo> reports;
    reports.reserve(std::min(count, m_size));
    for (const Run& run : m_runs) {
        for (const Entry& entry : run) {
            if (reports.size() == count)
                return reports;
            reports.append(entry.report());
        }
    }
    return reports;
}

void ReportList::insert(const Entry& entry)
{
    if (m_runs.isEmpty())
        m_runs.append(Run());
    const qsizetype index = runFor(entry);
    Run& run = m_runs[index];
    run.insert(positionIn(run, entry), entry);
    ++m_size;

    if (run.size() > kLongestRun) {
        const Run whole = std::exchange(run, run.first(kLongestRun / 2));
        m_runs.insert(index + 1, whole.sliced(kLongestRun / 2));
    }
}

void ReportList::remove(const Entry& entry)
{
    const qsizetype index = runFor(entry);
    Run& run = m_runs[index];
    run.remove(positionIn(run, entry));
    --m_size;

    if (run.isEmpty())
        m_runs.remove(index);
}

bool ReportList::isSharedWith(const ReportList& other) const
{
    return m_runs.isSharedWith(other.m_runs) || (isEmpty() && other.isEmpty());
}

/// The last run also takes what comes after all of them.
qsizetype ReportList::runFor(const Entry& entry) const
{
    const auto endsBefore = [&](const Run& run) { return run.last() < entry; };
    return std::partition_point(m_runs.begin(), m_runs.end() - 1, endsBefore) - m_runs.begin();
}

} // namespace vantorel
