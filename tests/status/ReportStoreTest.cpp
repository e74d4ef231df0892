#include "status/ReportStore.h"

#include "tests/status/Reports.h"
#include "tests/support/Testing.h"

namespace vantorel {
namespace {

using test::report;

TEST(ReportStore, ForgetsTheOldestCompletedReportsButNoFailureOrConflict)
{
    constexpr auto most = static_cast<qint64>(ReportStore::kMostReports);
    ReportStore store;
    store.merge(report(-1, SyncStatus::error));
    store.merge(test::asConflict(report(-2, SyncStatus::completed)));
    store.merge(report(-3, SyncStatus::synchronizing));
    for (qint64 key = 0; key < most + 100; ++key)
        store.merge(report(key, SyncStatus::completed, key));

    EXPECT_EQ(store.all().size(), most);
    EXPECT_EQ(store.failed().size(), 1);
    EXPECT_EQ(store.conflicted().size(), 1);
    EXPECT_EQ(store.finishedCount(), most - 1);
    // The newest stand first among the finished, and the last of them is the oldest that is kept.
    EXPECT_EQ(store.all().at(most - 1).reportKey, -2);
    EXPECT_EQ(store.all().at(most - 3).reportKey, 103);

    // A report that is taken in place of a forgotten one makes room as well.
    store.merge(report(0, SyncStatus::completed, most + 200));
    EXPECT_EQ(store.all().size(), most);
    EXPECT_EQ(store.all().at(1).reportKey, 0);
}

} // namespace
} // namespace vantorel
