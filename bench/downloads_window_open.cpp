// From the report of 50,000 downloaded files to the painted window.

#include "bench/Figure.h"
#include "downloads/DownloadManagerView.h"
#include "downloads/DownloadViewModel.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/Testing.h"
#include "toolkit/Theme.h"

#include <QApplication>

using namespace vantorel;

int main(int argc, char** argv)
{
    const test::ScratchHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    applyTheme();

    DownloadedFilesReport report;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int index = 0; index < 50'000; ++index) {
        auto& drive = index % 5 < 3    ? report.myDrive
                      : index % 5 == 3 ? report.collaboDrive
                                       : report.messageRoom;
        drive.append(
            {QString::number(index), QString("Report %1.pdf").arg(index), index * 1000, now.addSecs(-index)});
    }

    const double time = bench::median(5, [&] {
        test::RecordingApp app;
        DownloadViewModel viewModel;
        viewModel.isLoading.set(true);
        DownloadManagerView view(viewModel, app);
        view.show();
        test::settle();
        return bench::milliseconds([&] {
            viewModel.reload(report);
            test::settle();
            view.repaint();
        });
    });
    bench::report("downloads_window_open", time, "ms");
}
