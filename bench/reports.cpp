// Files that are each reported ready and then finished, from the report manager's input to the tray's rows.

#include "tests/status/Reports.h"

#include "bench/Figure.h"
#include "status/ReportManager.h"
#include "status/SyncViewModel.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>

using namespace vantorel;

namespace {

/// The event loop turns after every `burst` reports, as it does while they come in over the socket.
double syncTime(int files, SyncStatus ending, int burst)
{
    ReportManager manager;
    SyncViewModel viewModel;
    manager.output.subscribe(&viewModel, [&](const ReportManager::ReportOutput& output) {
        const auto& update = std::get<ReportManager::SyncReportsUpdate>(output);
        if (update.appStatus)
            viewModel.updateStatus(*update.appStatus);
        viewModel.updateReports(update.reports, update.failedReports, update.conflictedReports);
    });
    manager.input.send(ReportManager::UserActive{});
    manager.input.send(ReportManager::MqttOnline{true});

    std::vector<ReportManager::ReportSyncInput> inputs;
    for (const SyncStatus status : {SyncStatus::ready, ending}) {
        for (int key = 0; key < files; ++key)
            inputs.emplace_back(ReportManager::Add{test::report(key, status, key / 10)});
    }

    const double time = bench::milliseconds([&] {
        int sent = 0;
        for (const auto& input : inputs) {
            manager.syncInput.send(input);
            if (++sent % burst == 0)
                test::settle();
        }
        test::settle();
    });
    if (viewModel.appStatus().kind == AppStatus::Kind::syncing
        || viewModel.displayedItems().value(0).reportKey != files - 10)
        qFatal("The tray does not show the end of the run");
    return time;
}

} // namespace

int main(int argc, char** argv)
{
    const test::ScratchHome home;
    const QCoreApplication application(argc, argv);

    const double small = bench::median(5, [] { return syncTime(10'000, SyncStatus::completed, 50); });
    const double large = bench::median(3, [] { return syncTime(100'000, SyncStatus::completed, 50); });
    bench::report("reports_100k", large / 1000, "s");
    bench::report("reports_growth", large / small, "x");
    // The worst case: no two reports share a publication, and the list of failures keeps growing.
    bench::report("reports_20k_failed_singly", syncTime(20'000, SyncStatus::error, 1) / 1000, "s");
}
