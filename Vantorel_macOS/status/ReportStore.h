#pragma once

#include "status/ReportList.h"

#include <map>
#include <set>
#include <unordered_map>

namespace vantorel {

/// The current report of every item, indexed so that no change or count has to go through them all.
class ReportStore {
public:
    const ReportList& all() const { return m_all; }
    const ReportList& failed() const { return m_failed; }
    /// Completed, and left with two versions.
    const ReportList& conflicted() const { return m_conflicted; }
    /// Failed or completed.
    qsizetype finishedCount() const { return m_finishedCount; }

    /// Takes the report in place of the one with its key; a cancelled one only removes that.
    void merge(SyncInfo report);

    void removeFile(const QString& localId);
    /// Removes the reports of one of this store's lists.
    void removeAll(const ReportList& list);

    /// Beyond this, the oldest completed report that is no conflict makes room. No failure and no conflict
    /// is ever forgotten, and the status still counts what is kept.
    static constexpr std::size_t kMostReports = 200'000;

private:
    void insert(SyncInfo report);
    void makeRoom();
    void remove(qint64 reportKey);
    ReportList* problemListFor(const SyncInfo& report);

    ReportList m_all;
    ReportList m_failed;
    ReportList m_conflicted;
    qsizetype m_finishedCount = 0;

    std::unordered_map<qint64, ReportList::Entry> m_byKey;
    std::set<std::pair<QString, qint64>> m_keysByLocalId;
    quint64 m_arrivals = 0;
    /// The completed reports that may make room, oldest first, and where each stands in that order.
    std::map<quint64, qint64> m_completedByArrival;
    std::unordered_map<qint64, quint64> m_arrivalOfCompleted;
    bool m_hasMadeRoom = false;
};

} // namespace vantorel
