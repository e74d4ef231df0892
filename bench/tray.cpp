// How quickly the tray and the window of failed and conflicted items appear, and how the tray bears a burst
// of reports.

#include "Common/Localization.h"
#include "Figure.h"
#include "Platform/desktop/Popover.h"
#include "Platform/desktop/Window.h"
#include "status/ReportManager.h"
#include "status/SyncViewModel.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/Testing.h"
#include "toolkit/Theme.h"
#include "tray/BannerViewModel.h"
#include "tray/FailConflictView.h"
#include "tray/MainView.h"
#include "tray/PopoverMenuViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QTest>

#include <string_view>

namespace vantorel::bench {
namespace {

SyncInfo makeReport(qint64 key, SyncStatus status)
{
    const QString name = QString("Quarterly report %1.pdf").arg(key);
    return {.reportKey = key,
            .syncStatus = status,
            .task = {SyncTask::Kind::upload, name, FileInfo{'/' + name, "root", name}},
            .filename = name,
            .reportDate = QDateTime::currentDateTimeUtc(),
            .failedReason = "There is not enough space in your drive.",
            .helpURL = "https://localhost/help"};
}

SyncInfo makeConflict(qint64 key)
{
    SyncInfo report = makeReport(key, SyncStatus::completed);
    report.task.kind = SyncTask::Kind::conflict;
    report.task.remoteFile = FileInfo{.name = report.filename, .updateTime = "2026-01-02 03:04:05"};
    return report;
}

/// Runs the event loop until the rows of a list have been drawn and the frame is complete.
class RowsPainted : public QObject {
public:
    static void await()
    {
        RowsPainted watcher;
        qApp->installEventFilter(&watcher);
        while (!watcher.m_isPainted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_isPainted |= event->type() == QEvent::Paint && qobject_cast<QListView*>(watched->parent());
        return false;
    }

private:
    bool m_isPainted = false;
};

/// The way of a report from the manager's input to the tray, signed in and online.
struct Scene {
    Scene()
    {
        manager.output.subscribe(&viewModel, [this](const ReportManager::ReportOutput& output) {
            if (const auto* update = std::get_if<ReportManager::SyncReportsUpdate>(&output)) {
                if (update->appStatus)
                    viewModel.updateStatus(*update->appStatus);
                viewModel.updateReports(update->reports, update->failedReports, update->conflictedReports);
            }
        });
        const LoginInfo login{.user = {"Ada Lovelace", "ada"}};
        manager.input.send(ReportManager::UserActive{login});
        manager.input.send(ReportManager::MqttOnline{true});
        viewModel.isLoggedIn.set(true);
        viewModel.user.set(login.user);
    }

    void add(qint64 first, qint64 count, SyncStatus status)
    {
        for (qint64 key = first; key < first + count; ++key)
            manager.syncInput.send(ReportManager::Add{makeReport(key, status)});
    }

    void addConflicts(qint64 first, qint64 count)
    {
        for (qint64 key = first; key < first + count; ++key)
            manager.syncInput.send(ReportManager::Add{makeConflict(key)});
    }

    double openTray(int rows)
    {
        add(0, rows, SyncStatus::completed);
        test::settle();
        return milliseconds([this] {
            popover.showAt(QRect());
            RowsPainted::await();
        });
    }

    ReportManager manager{[] { return true; }};
    SyncViewModel viewModel;
    PopoverMenuViewModel menu;
    BannerViewModel banner;
    test::RecordingApp app;
    Popover popover{[this] { return new MainView(viewModel, menu, banner, app); }};
};

/// Reports arrive from the extension's socket a bufferful at a time, with a turn of the loop after each.
double longestStall()
{
    constexpr qint64 files = 100'000;
    constexpr qint64 perTurn = 200;
    Scene scene;
    scene.openTray(1);
    double longest = 0;
    for (const SyncStatus status : {SyncStatus::ready, SyncStatus::completed}) {
        for (qint64 first = 0; first < files; first += perTurn) {
            longest = std::max(longest, milliseconds([&] {
                                   scene.add(first, perTurn, status);
                                   QCoreApplication::processEvents();
                               }));
        }
    }
    return longest;
}

struct WindowTimes {
    double open = 0;
    double switchTab = 0;
};

/// Click to painted, with both lists long: opening on the failed ones, then going over to the conflicts.
WindowTimes openFailedWindow()
{
    Scene scene;
    scene.add(0, 20'000, SyncStatus::error);
    scene.addConflicts(20'000, 20'000);
    test::settle();
    std::optional<Window> window;
    WindowTimes times;
    times.open = milliseconds([&] {
        window.emplace(WindowOptions{}, new FailConflictView(scene.viewModel));
        window->bringToFront();
        RowsPainted::await();
    });
    test::settle();

    QAbstractButton* conflicts = nullptr;
    for (auto* button : window->content()->findChildren<QAbstractButton*>()) {
        if (button->text() == localized("list_fail_crash_crashtab"))
            conflicts = button;
    }
    if (!conflicts)
        qFatal("The window has no tab of conflicts");
    times.switchTab = milliseconds([&] {
        QTest::mouseClick(conflicts, Qt::LeftButton);
        RowsPainted::await();
    });
    return times;
}

} // namespace
} // namespace vantorel::bench

int main(int argc, char** argv)
{
    using namespace vantorel::bench;
    // On a desktop's own display, only the opening is measured: the rest does not depend on the desktop.
    const bool isOnDesktop = argc > 1 && std::string_view(argv[1]) == "--on-desktop";
    const QByteArray display = qgetenv("DISPLAY");
    const vantorel::test::ScratchHome home;
    if (isOnDesktop)
        qputenv("DISPLAY", display);
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    vantorel::applyTheme();

    // The very first opening also loads the fonts and the artwork. Each one builds the whole tray.
    report("popover_first_open", Scene().openTray(100), "ms");
    report("popover_open", median(9, [] { return Scene().openTray(100); }), "ms");
    if (isOnDesktop)
        return 0;
    report("gui_stall", median(3, longestStall), "ms");
    std::vector<double> opens;
    std::vector<double> switches;
    for (int run = 0; run < 5; ++run) {
        const WindowTimes times = openFailedWindow();
        opens.push_back(times.open);
        switches.push_back(times.switchTab);
    }
    report("failed_window_open", median(opens), "ms");
    report("conflicts_tab_switch", median(switches), "ms");
}
