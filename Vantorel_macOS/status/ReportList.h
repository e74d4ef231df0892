#pragma once

#include "Common/SyncInfo.h"

#include <memory>
#include <tuple>

namespace vantorel {

/// Sync reports in the tray's order: waiting, running, paused, finished; the newest first within each, and
/// the earlier arrival first among equals.
///
/// It is a value that costs nothing to copy. The reports lie in short runs that copies share, so a change
/// after a copy duplicates one run and not the whole list.
class ReportList {
public:
    /// A report with its place in the order.
    class Entry {
    public:
        /// `arrival` tells entries apart, so no two in a list have the same.
        Entry(SyncInfo report, quint64 arrival);

        const SyncInfo& report() const { return *m_report; }
        bool operator<(const Entry& other) const { return m_rank < other.m_rank; }

    private:
        std::tuple<int, qint64, quint64> m_rank;
        std::shared_ptr<const SyncInfo> m_report;
    };

    ReportList() = default;
    /// Puts the reports in order, as if they had arrived one after the other.
    explicit ReportList(const QList<SyncInfo>& reports);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const SyncInfo& at(qsizetype index) const;

    /// The first `count` reports, or all of them if there are fewer.
    QList<SyncInfo> first(qsizetype count) const;

    void insert(const Entry& entry);
    /// The entry must be in the list.
    void remove(const Entry& entry);

    /// True if this is an unchanged copy of `other`, or both are empty.
    bool isSharedWith(const ReportList& other) const;

private:
    using Run = QList<Entry>;

    qsizetype runFor(const Entry& entry) const;

    /// None of them is empty.
    QList<Run> m_runs;
    qsizetype m_size = 0;
};

} // namespace vantorel
