// How quickly the list of notices opens when the service sends far more of them than anyone writes.

#include "Figure.h"
#include "Platform/desktop/Window.h"
#include "notices/NoticeListView.h"
#include "notices/NoticeViewModel.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"
#include "toolkit/Theme.h"

#include <QAbstractButton>
#include <QApplication>

namespace vantorel::bench {
namespace {

constexpr int kNotices = 200'000;

/// Runs the event loop until a row of the list has been drawn.
class RowPainted : public QObject {
public:
    static void await()
    {
        RowPainted watcher;
        qApp->installEventFilter(&watcher);
        while (!watcher.m_isPainted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_isPainted |= event->type() == QEvent::Paint && qobject_cast<QAbstractButton*>(watched)
                       && watched->objectName().isEmpty();
        return false;
    }

private:
    bool m_isPainted = false;
};

QByteArray noticeList()
{
    QList<NoticeItem> notices;
    notices.reserve(kNotices);
    for (int index = 0; index < kNotices; ++index) {
        notices.append({QString::number(index), QString("Maintenance on day %1").arg(index),
                        "The service is down for an hour.",
                        QDateTime::fromSecsSinceEpoch(1'700'000'000 - index)});
    }
    return toJson(NoticeList{notices});
}

double openList(NoticeViewModel& viewModel)
{
    std::optional<Window> window;
    const double time = milliseconds([&] {
        window.emplace(WindowOptions{}, new NoticeListView(viewModel));
        window->bringToFront();
        RowPainted::await();
    });
    test::settle();
    return time;
}

} // namespace
} // namespace vantorel::bench

int main(int argc, char** argv)
{
    using namespace vantorel;
    using namespace vantorel::bench;
    const test::ScratchHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    applyTheme();

    test::TestServer server;
    server.answer("GET", NoticeList::path, {.body = noticeList()});
    NoticeViewModel viewModel;
    viewModel.getLastestNotice();
    if (!test::waitFor([&] { return !viewModel.notices->isEmpty(); }, std::chrono::minutes(2)))
        qFatal("The notices did not arrive");
    report("notice_list_open", median(5, [&] { return openList(viewModel); }), "ms");
}
