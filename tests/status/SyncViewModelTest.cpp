#include "status/SyncViewModel.h"

#include "Common/Localization.h"
#include "tests/status/Reports.h"
#include "tests/support/Testing.h"

namespace vantorel {
namespace {

using test::report;
using Kind = AppStatus::Kind;

struct SyncViewModelTest : testing::Test {
    SyncViewModelTest()
    {
        Scheduler::shared().freeze();
        model.changed.subscribe(&model, [this] { ++m_refreshes; });
    }
    ~SyncViewModelTest() override { setAppLanguage(m_language); }

    int refreshes()
    {
        test::settle();
        return std::exchange(m_refreshes, 0);
    }

    std::optional<QString> countAfter(Duration delay)
    {
        Scheduler::shared().advance(delay);
        return model.syncingCountText();
    }

    SyncViewModel model;

private:
    int m_refreshes = 0;
    /// A test that switches the language leaves the next one the language it found.
    const QString m_language = appLanguage();
};

TEST_F(SyncViewModelTest, EachStatusHasItsLineIconAndButton)
{
    const std::vector<std::tuple<Kind, QString, QString, bool>> cases{
        {Kind::syncing, "Preparing to sync…", "sync_loading", true},
        {Kind::failed, "Your files are up to date", "sync_complete_icon", true},
        {Kind::completed, "Your files are up to date", "sync_complete_icon", false},
        {Kind::pause, "Sync is paused", "sync_paused", true},
        {Kind::pauseConditionalAccess, "Sync is paused", "sync_paused", false},
        {Kind::networkOff, "No connection. Check your network.", "sync_networkError", false},
    };
    for (const auto& [kind, text, icon, hasButton] : cases) {
        model.updateStatus({kind});
        EXPECT_EQ(std::tuple(model.status(), model.statusIcon(), model.shouldShowActionButton(), refreshes()),
                  std::tuple(text, icon, hasButton, 1));
    }

    setAppLanguage("ja");
    EXPECT_EQ(refreshes(), 1);
    EXPECT_TRUE(model.status().startsWith("接続できません"));
}

TEST_F(SyncViewModelTest, OnlyTheFirstCountOfARunWaits)
{
    model.updateStatus({Kind::syncing, 10, 2});
    EXPECT_EQ(countAfter(300ms), std::nullopt);
    model.updateStatus({Kind::syncing, 10, 5});
    EXPECT_EQ(countAfter(799ms), std::nullopt);
    refreshes();
    EXPECT_EQ(countAfter(1ms), "5 remaining");
    EXPECT_EQ(refreshes(), 1);

    model.updateStatus({Kind::syncing, 10, 7});
    EXPECT_EQ(model.syncingCountText(), "3 remaining");
    model.updateStatus({Kind::syncing, 10, 10});
    EXPECT_EQ(model.syncingCountText(), std::nullopt);

    model.updateStatus({Kind::completed, 10});
    model.updateStatus({Kind::syncing, 12, 10});
    EXPECT_EQ(countAfter(500ms), std::nullopt);
    model.updateStatus({Kind::completed, 12});
    EXPECT_EQ(countAfter(10s), std::nullopt);
    EXPECT_EQ(model.syncingTotal(), 0);
}

TEST_F(SyncViewModelTest, SeparatorsAvoidTheHoveredRowAndTheEnd)
{
    model.updateReports({report(1, SyncStatus::ready), report(2, SyncStatus::ready),
                         report(3, SyncStatus::ready), report(4, SyncStatus::ready)},
                        {}, {});
    const auto hidden = [&] {
        QString marks;
        for (const SyncedItemModel& item : model.displayedItems())
            marks += model.hidesSeparator(item) ? 'x' : '-';
        return marks;
    };
    EXPECT_EQ(hidden(), "---x");
    EXPECT_FALSE(model.hidesSeparator({.reportKey = 9}));

    model.hoveringItem.set(model.displayedItems().at(1));
    EXPECT_EQ(hidden(), "xx-x");
    EXPECT_EQ(refreshes(), 1);
    model.hoveringItem.set(model.displayedItems().at(1));
    EXPECT_EQ(refreshes(), 0);
}

TEST_F(SyncViewModelTest, ResetLeavesNothingOfTheUser)
{
    const SyncInfo failed = report(1, SyncStatus::error);
    const SyncInfo conflicted = test::asConflict(report(2, SyncStatus::completed));
    model.user.set(LoginInfo::User{"Ann", "ann"});
    model.userDetail.set(UserDetail{});
    model.updateReports({failed, conflicted}, ReportList({failed}), ReportList({conflicted}));
    ASSERT_EQ(model.failedNumbers(), 2);
    EXPECT_EQ(model.conflictedItems().at(0).name, "file2.txt");
    model.pendingDeletedItem = model.failedItems().at(0);
    model.hoveringItem.set(model.displayedItems().at(0));

    model.reset();
    EXPECT_EQ(model.failedNumbers() + model.displayedItems().size(), 0);
    EXPECT_FALSE(model.user.get() || model.userDetail.get() || model.hoveringItem.get()
                 || model.pendingDeletedItem);
}

TEST(SyncedItemModelTest, StatusAndTaskDecideTheIconAndTheState)
{
    using enum SyncStatus;
    const std::vector<std::tuple<SyncInfo, QString, bool, bool>> cases{
        {report(1, ready), "sync_loading", true, false},
        {report(1, synchronizing), "sync_loading", true, false},
        {report(1, paused), "sync_paused", false, false},
        {report(1, completed), "sync_complete_icon", false, false},
        {report(1, cancelled), "sync_fail", false, false},
        {report(1, error), "sync_fail", false, true},
        {test::asConflict(report(1, completed)), "sync_fail", false, true},
    };
    for (const auto& [info, image, isInProgress, isFailure] : cases) {
        const auto item = SyncedItemModel::makeSyncedItem(info);
        EXPECT_EQ(std::tuple(item.syncedImg, item.isInProgress(), item.isFailure(), item.isUploadFailure),
                  std::tuple(image, isInProgress, isFailure, !info.task.isConflict()));
    }

    EXPECT_EQ(SyncedItemModel::makeSyncedItem(report(1, synchronizing)).statusText(), "Synchronizing");
    EXPECT_EQ(SyncedItemModel::makeSyncedItem(report(1, error)).statusText(), "Synchronization error");

    SyncInfo failed = report(1, error);
    failed.helpURL = "https://help.example";
    const auto failure =
        std::get<SyncedItemModel::Failed>(SyncedItemModel::makeSyncedItem(failed).syncedItemState);
    EXPECT_EQ(std::pair(failure.reason, failure.helpURL), std::pair(QString(), failed.helpURL));

    const auto versions = std::get<SyncedItemModel::Conflicted>(
        SyncedItemModel::makeSyncedItem(test::asConflict(failed)).syncedItemState);
    EXPECT_EQ(versions.local.name + ", " + versions.remote.name, "file1.txt, theirs");
}

TEST(SyncedItemModelTest, TheTypeIsTheLastExtensionOrFolder)
{
    const std::vector<std::pair<QString, QString>> cases{{"a.tar.gz", "gz"}, {"README", ""}, {".bashrc", ""},
                                                         {"v1.2/notes", ""}, {"odd.", ""},   {"", ""}};
    for (const auto& [name, type] : cases) {
        const auto item = SyncedItemModel::makeSyncedItem({.task = {.filename = name}});
        EXPECT_EQ(item.itemType, type);
        EXPECT_FALSE(item.localId || item.parentLocalId);
    }

    SyncInfo folder = report(1, SyncStatus::ready);
    folder.task.file->isFolder = true;
    EXPECT_EQ(SyncedItemModel::makeSyncedItem(folder).itemType, "FOLDER");
}

} // namespace
} // namespace vantorel
