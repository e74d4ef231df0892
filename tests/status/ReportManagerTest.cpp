#include "status/ReportManager.h"

#include "Logger/Logger.h"
#include "Platform/system/Overloaded.h"
#include "tests/status/Reports.h"
#include "tests/support/Testing.h"

#include <random>

namespace vantorel {

void PrintTo(const AppStatus& status, std::ostream* out)
{
    *out << status.description().toStdString();
}

namespace {

using test::report;
using testing::ElementsAre;
using testing::IsEmpty;
using Kind = AppStatus::Kind;
using Manager = ReportManager;

struct ReportManagerTest : testing::Test {
    ReportManagerTest()
    {
        manager.output.subscribe(&manager, [this](const Manager::ReportOutput& output) {
            outputs.append(match(
                output,
                [this](const Manager::SyncReportsUpdate& update) {
                    last = update;
                    shown = update.appStatus.value_or(shown);
                    return update.appStatus ? update.appStatus->description() : "lists";
                },
                [](const Manager::DownloadedFilesReportOutput&) { return QString("downloads"); },
                [](Manager::LogoutOutput) { return QString("logoutOutput"); }));
        });
    }

    void signIn()
    {
        manager.input.send(Manager::UserActive{});
        manager.input.send(Manager::MqttOnline{true});
        published();
    }

    void add(const SyncInfo& info) { manager.syncInput.send(Manager::Add{info}); }

    QStringList published()
    {
        test::settle();
        return std::exchange(outputs, {});
    }

    bool isReachable = true;
    Manager manager{[this] { return isReachable; }};
    QStringList outputs;
    Manager::SyncReportsUpdate last;
    AppStatus shown;
};

/// The same rules by scanning one list: slow, and easy to check by eye.
struct PlainModel {
    static int weight(const SyncInfo& info)
    {
        constexpr std::array weights{0, 1, 4, 4, 3, 2};
        return weights.at(qToUnderlying(info.syncStatus));
    }
    static bool isFailed(const SyncInfo& info) { return info.syncStatus == SyncStatus::error; }
    static bool isConflicted(const SyncInfo& info)
    {
        return info.syncStatus == SyncStatus::completed && info.task.isConflict();
    }

    QList<SyncInfo> where(auto condition) const
    {
        QList<SyncInfo> found;
        std::ranges::copy_if(reports, std::back_inserter(found), condition);
        return found;
    }

    void add(const SyncInfo& info)
    {
        if (!isUserActive || (info.task.file && info.task.file->isIgnored))
            return;
        merge(info);
        refresh();
    }

    void merge(SyncInfo info)
    {
        const auto existing = std::ranges::find(reports, info.reportKey, &SyncInfo::reportKey);
        if (existing != reports.end()) {
            if (info.syncStatus == SyncStatus::synchronizing) {
                if (existing->syncStatus != SyncStatus::paused
                    && existing->syncStatus != SyncStatus::completed)
                    return;
                info.reportDate = existing->reportDate;
            }
            reports.erase(existing);
        }
        if (info.syncStatus == SyncStatus::cancelled)
            return;
        const auto place = std::ranges::find_if(reports, [&](const SyncInfo& other) {
            return weight(other) > weight(info)
                   || (weight(other) == weight(info) && other.reportDate < info.reportDate);
        });
        reports.insert(place, info);
    }

    AppStatus compute() const
    {
        const qsizetype total = reports.size();
        const qsizetype done = std::ranges::count(reports, 4, weight);
        const qsizetype failed = std::ranges::count_if(reports, isFailed);
        const qsizetype conflicted = std::ranges::count_if(reports, isConflicted);
        const std::vector<std::pair<bool, AppStatus>> chain{
            {!isUserActive, {isReachable ? Kind::logout : Kind::networkOff}},
            {!isOnline, {Kind::networkOff}},
            {isHeld, {Kind::pauseConditionalAccess}},
            {total == 0, {Kind::normal}},
            {isPaused, {Kind::pause}},
            {done != total, {Kind::syncing, total, done, failed, conflicted}},
            {failed + conflicted == 0 || isClearData, {Kind::completed, total, 0, failed}},
            {true, {Kind::failed, 0, 0, failed, conflicted}},
        };
        return std::ranges::find(chain, true, &std::pair<bool, AppStatus>::first)->second;
    }

    /// A new case is news, and while syncing so are the counts.
    void refresh()
    {
        const AppStatus next = compute();
        if (next.kind != cached.kind || (next.kind == Kind::syncing && next != cached))
            show(next);
    }

    void show(const AppStatus& status) { cached = shown = status; }

    void set(bool& flag, bool value)
    {
        flag = value;
        refresh();
    }

    void removeWhere(auto condition)
    {
        reports.removeIf(condition);
        refresh();
    }

    /// A new login starts from `normal`; a renewed one goes on showing what holds, a failure for instance.
    void signIn(bool isInactive)
    {
        const bool isRenewal = isUserActive && !isInactive;
        isUserActive = !isInactive;
        isClearData = isClearData && isInactive;
        show(isRenewal ? compute() : AppStatus{Kind::normal});
    }

    void clearData()
    {
        isHeld = false;
        isClearData = true;
        removeWhere([](const SyncInfo&) { return true; });
    }

    void logOut()
    {
        clearData();
        isUserActive = false;
        show({Kind::logout});
        ++logouts;
    }

    /// Shown until the status really changes: the one it is measured against stays.
    void loseExtension() { shown = {Kind::networkOff}; }

    QList<SyncInfo> reports;
    bool isUserActive = true;
    bool isReachable = true;
    bool isOnline = true;
    bool isHeld = false;
    bool isPaused = false;
    bool isClearData = false;
    AppStatus cached{Kind::normal};
    AppStatus shown{Kind::normal};
    int logouts = 0;
};

/// Sends one random input to both. `isReachable` is what the manager's probe finds.
void feed(Manager& manager, PlainModel& model, bool& isReachable, std::mt19937& random, int keys)
{
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const QString localId = QString("/%1").arg(below(keys / 2));
    // Few keys make the status change often; many fill lists that are longer than one run.
    switch (below(std::max(keys * 4, 40))) {
    case 0:
        isReachable = model.isReachable = below(3) > 0;
        model.set(model.isOnline, below(5) > 0);
        return manager.input.send(Manager::MqttOnline{model.isOnline});
    case 1:
        model.set(model.isPaused, below(5) == 0);
        return manager.input.send(Manager::PauseStatus{model.isPaused});
    case 2:
        model.set(model.isHeld, below(5) == 0);
        return manager.input.send(Manager::ConditionalAccessPause{model.isHeld});
    case 3:
        model.removeWhere(PlainModel::isFailed);
        return manager.syncInput.send(Manager::DeleteAllFailedReports{});
    case 4:
        model.removeWhere(PlainModel::isConflicted);
        return manager.syncInput.send(Manager::DeleteAllConflictedReports{});
    case 5:
    case 6: {
        LoginInfo login;
        login.isInactive = below(4) == 0;
        model.signIn(login.isInactive);
        return manager.input.send(Manager::UserActive{login});
    }
    case 7: model.loseExtension(); return manager.input.send(Manager::FileproviderDisconnected{});
    case 8: model.clearData(); return manager.input.send(Manager::ClearData{});
    case 9: model.logOut(); return manager.input.send(Manager::UserLogout{});
    case 10:
        model.removeWhere([](const SyncInfo&) { return true; });
        return manager.syncInput.send(Manager::RemoveAll{});
    default: break;
    }
    if (below(20) == 0) {
        model.removeWhere(
            [&](const SyncInfo& info) { return info.task.file && info.task.file->localId == localId; });
        return manager.syncInput.send(Manager::Delete{localId});
    }

    SyncInfo info = report(below(keys), SyncStatus(below(3) == 0 ? 2 + below(2) : below(6)), below(40));
    info.progress = below(100);
    info.task.file->localId = localId;
    info.task.file->isIgnored = below(30) == 0;
    if (below(3) == 0)
        info = test::asConflict(info);
    else if (below(10) == 0)
        info.task.file.reset();
    model.add(info);
    manager.syncInput.send(Manager::Add{info});
}

QList<SyncInfo> byIndex(const ReportList& list)
{
    QList<SyncInfo> reports;
    for (qsizetype index = 0; index < list.size(); ++index)
        reports.append(list.at(index));
    return reports;
}

TEST_F(ReportManagerTest, AgreesWithAPlainModelOnRandomInputs)
{
    signIn();
    PlainModel model;
    std::mt19937 random(7);
    for (const auto& [keys, burst] : {std::pair(4, 1), {6, 8}, {1500, 20}}) {
        // Each run starts signed in, whatever the last one ended with, and with an empty list.
        model.signIn(false);
        model.removeWhere([](const SyncInfo&) { return true; });
        manager.input.send(Manager::UserActive{});
        manager.syncInput.send(Manager::RemoveAll{});
        for (int round = 0; round < 4000 / burst; ++round) {
            const ReportList earlier = last.failedReports;
            const QList<SyncInfo> earlierContent = byIndex(earlier);
            for (int step = 0; step < burst; ++step)
                feed(manager, model, isReachable, random, keys);
            SCOPED_TRACE(testing::Message() << keys << " keys, round " << round);
            const QStringList outputs = published();
            // A logout ends the update that it joins, so that the lists arrive before its own output.
            const int logouts = std::exchange(model.logouts, 0);
            ASSERT_EQ(outputs.count("logoutOutput"), logouts);
            ASSERT_LE(outputs.size() - logouts, logouts + 1);
            ASSERT_EQ(shown, model.shown);
            ASSERT_TRUE(last.reports == model.reports.mid(0, 100));
            ASSERT_TRUE(byIndex(last.failedReports) == model.where(PlainModel::isFailed));
            ASSERT_TRUE(byIndex(last.conflictedReports) == model.where(PlainModel::isConflicted));
            ASSERT_TRUE(byIndex(earlier) == earlierContent) << "a published list changed afterwards";
        }
    }
}

TEST_F(ReportManagerTest, ALongBurstIsPublishedOnceAndHardlyLogged)
{
    signIn();
    const qsizetype logged = test::logText().count('\n');
    for (int key = 0; key < 3000; ++key)
        add(report(key, SyncStatus::error, key));
    for (int key = 1000; key < 2000; ++key)
        add(report(key, SyncStatus::cancelled));

    EXPECT_THAT(published(), ElementsAre("failed(failed: 1, conflicted: 0)"));
    EXPECT_LE(test::logText().count('\n') - logged, 3);
    ASSERT_EQ(last.failedReports.size(), 2000);
    EXPECT_EQ(last.failedReports.at(999).reportKey, 2000);
    EXPECT_EQ(last.failedReports.at(1000).reportKey, 999);

    const ReportList failed = last.failedReports;
    add(report(5000, SyncStatus::completed));
    EXPECT_THAT(published(), ElementsAre("lists"));
    EXPECT_TRUE(last.failedReports.isSharedWith(failed));
    add(report(5000, SyncStatus::error));
    published();
    EXPECT_FALSE(last.failedReports.isSharedWith(failed));
}

TEST_F(ReportManagerTest, APauseIsLoggedAtEachReckoningAndAChangeOnceWhileRecorded)
{
    signIn();
    Logger::setErrorLogRecordingEnabled(true);
    const auto logged = [](const QString& line) { return int(test::logText().count(line)); };
    const QString pausing = "ReportManager setting appStatus=.pause (isSyncPaused=true)";
    add(report(1, SyncStatus::synchronizing));
    manager.input.send(Manager::PauseStatus{true});
    add(report(2, SyncStatus::synchronizing));
    published();
    EXPECT_EQ(logged(pausing), 2);
    EXPECT_EQ(logged("appStatus changed: syncing(total: 1, completed: 0, failed: 0, conflicted: 0) -> pause"),
              1);
    Logger::setErrorLogRecordingEnabled(false);
}

TEST_F(ReportManagerTest, WithoutAUserReportsAreDroppedAndTheNetworkDecides)
{
    add(report(1, SyncStatus::ready));
    manager.input.send(Manager::MqttOnline{true});
    EXPECT_THAT(published(), IsEmpty());

    isReachable = false;
    manager.input.send(Manager::MqttOnline{false});
    EXPECT_THAT(published(), ElementsAre("networkOff"));

    manager.input.send(Manager::UserActive{LoginInfo::placeholder("ann")});
    add(report(1, SyncStatus::ready));
    published();
    EXPECT_THAT(last.reports, IsEmpty());
}

TEST_F(ReportManagerTest, OutputsKeepTheirOrderAndNothingOutlivesTheLogout)
{
    const Manager::AddDownloadReportOutput downloads{{.myDrive = {{"/a", "a"}}}};
    signIn();
    add(report(1, SyncStatus::error));
    manager.syncInput.send(downloads);
    manager.input.send(Manager::ConditionalAccessPause{true});
    manager.input.send(Manager::UserLogout{});
    add(report(2, SyncStatus::error));
    manager.input.send(Manager::UserActive{});
    manager.recalculateSyncStatus();
    manager.syncInput.send(downloads);

    EXPECT_THAT(published(), ElementsAre("failed(failed: 1, conflicted: 0)", "downloads", "logout",
                                         "logoutOutput", "normal", "downloads"));
    EXPECT_THAT(last.reports, IsEmpty());
    EXPECT_TRUE(last.failedReports.isEmpty());
}

TEST_F(ReportManagerTest, AnEqualDownloadReportIsNewsOnlyAfterItWasForgotten)
{
    const Manager::AddDownloadReportOutput empty;
    manager.syncInput.send(empty);
    manager.syncInput.send(empty);
    EXPECT_THAT(published(), ElementsAre("downloads"));

    manager.syncInput.send(Manager::ForgetDownloadReport{});
    manager.syncInput.send(empty);
    manager.syncInput.send(Manager::AddDownloadReportOutput{{.myDrive = {{"/a", "a"}}}});
    EXPECT_THAT(published(), ElementsAre("downloads", "downloads"));
}

TEST_F(ReportManagerTest, ClearedDataHidesFailuresUntilTheNextLogin)
{
    signIn();
    manager.input.send(Manager::ConditionalAccessPause{true});
    manager.input.send(Manager::ClearData{});
    add(report(1, SyncStatus::error));
    EXPECT_THAT(published(), ElementsAre("completed(total: 1, failed: 1)"));

    manager.input.send(Manager::UserActive{});
    EXPECT_THAT(published(), ElementsAre("failed(failed: 1, conflicted: 0)"));
}

TEST_F(ReportManagerTest, ALoginNeverLeavesAWrongStatusOnDisplay)
{
    isReachable = false;
    manager.recalculateSyncStatus();
    manager.input.send(Manager::UserActive{});
    EXPECT_THAT(published(), ElementsAre("normal"));
    manager.input.send(Manager::PauseStatus{true});
    EXPECT_THAT(published(), ElementsAre("networkOff"));

    manager.input.send(Manager::MqttOnline{true});
    add(report(1, SyncStatus::ready));
    manager.input.send(Manager::UserActive{});
    EXPECT_THAT(published(), ElementsAre("pause"));
}

TEST_F(ReportManagerTest, ALostExtensionShowsUntilTheStatusChangesOrIsRecalculated)
{
    signIn();
    manager.input.send(Manager::FileproviderDisconnected{});
    manager.input.send(Manager::PauseStatus{false});
    EXPECT_THAT(published(), ElementsAre("networkOff"));

    manager.recalculateSyncStatus();
    EXPECT_THAT(published(), ElementsAre("normal"));
}

} // namespace
} // namespace vantorel
