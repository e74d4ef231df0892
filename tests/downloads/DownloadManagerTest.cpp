#include "Common/Localization.h"
#include "downloads/DownloadManagerView.h"
#include "downloads/DownloadViewModel.h"
#include "tests/support/Accessible.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/Testing.h"
#include "tests/support/Widgets.h"
#include "toolkit/TooltipBubble.h"

#include <QTableView>
#include <QTest>

namespace vantorel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

QList<DownloadedFile> files(const QStringList& identifiers)
{
    QList<DownloadedFile> list;
    for (const QString& identifier : identifiers)
        list.append({identifier, identifier + ".txt", 1024, QDateTime::fromSecsSinceEpoch(0)});
    return list;
}

struct DownloadManager : testing::Test {
    DownloadManager()
    {
        viewModel.convertItemsPublisher.subscribe(&view,
                                                  [this](const QStringList& ids) { converted << ids; });
        viewModel.reload(report);
        view.show();
        settle();
    }

    QPoint centreOf(int row) const { return rows->visualRect(rows->model()->index(row, 0)).center(); }
    void clickRow(int row) const { QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, centreOf(row)); }

    QStringList names() const
    {
        QStringList names;
        for (int row = 0; row < rows->model()->rowCount(); ++row)
            names << rows->model()->index(row, 0).data().toString();
        return names;
    }

    void convert()
    {
        click(&view, "Make online-only");
        click(&view, "OK");
    }

    DownloadedFilesReport report{files({"m1", "m2"}), files({"c1"}), files({"r1", "r2", "r3"})};
    RecordingApp app;
    DownloadViewModel viewModel;
    DownloadManagerView view{viewModel, app};
    QTableView* rows = view.findChild<QTableView*>();
    QStringList converted;
};

TEST_F(DownloadManager, EachTabCountsAndListsItsOwnFiles)
{
    const std::vector<std::pair<QString, QStringList>> tabs{
        {"My Drive (2)", {"m1.txt", "m2.txt"}},
        {"Collaborative drives (1)", {"c1.txt"}},
        {"Message rooms (3)", {"r1.txt", "r2.txt", "r3.txt"}},
        {"All (6)", {"m1.txt", "m2.txt", "c1.txt", "r1.txt", "r2.txt", "r3.txt"}},
    };
    for (const auto& [title, expected] : tabs) {
        click(&view, title);
        EXPECT_EQ(names(), expected);
    }
}

TEST_F(DownloadManager, ConvertsWhatWasCheckedByMouseAndKeyboardOnlyAfterTheConfirmation)
{
    EXPECT_FALSE(findButton(&view, "Make online-only")->isEnabled());
    QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {}, rows->viewport()->mapTo(&view, centreOf(0)));
    clickRow(2);
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_THAT(textsOf(&view), Contains("2 selected (2.0 KB)"));

    click(&view, "Make online-only");
    click(&view, "Cancel");
    EXPECT_TRUE(converted.isEmpty());
    EXPECT_TRUE(app.events.empty());

    convert();
    EXPECT_THAT(converted, UnorderedElementsAre("c1", "r1"));
    EXPECT_THAT(app.events, ElementsAre(BrannicEventType::switchOnline));
    EXPECT_FALSE(findButton(&view, "Make online-only")->isEnabled());

    viewModel.showConversionResult({.succeeded = 7, .failed = 1});
    EXPECT_THAT(textsOf(&view), Contains(localized("ALERT_CHANGE_ONLINE_DONE", 7, 1)));
}

TEST_F(DownloadManager, AScreenReaderHearsEachTickAndEachNewSummaryOnce)
{
    const Hearing hearing;
    EXPECT_THAT(accessibilityFaults(&view), testing::IsEmpty());
    QAccessibleInterface* table =
        QAccessible::queryAccessibleInterface(rows)->tableInterface()->cellAt(0, 0)->parent();
    const auto cell = [&](int row) { return table->tableInterface()->cellAt(row, 0); };
    EXPECT_EQ(cell(0)->text(QAccessible::Name), "m1.txt");
    EXPECT_TRUE(cell(0)->state().checkable);
    EXPECT_FALSE(cell(0)->state().checked);

    rows->setFocus();
    rows->setCurrentIndex(rows->model()->index(1, 0));
    QTest::keyClick(rows, Qt::Key_Space);
    QTest::keyClick(rows, Qt::Key_Up);
    QTest::keyClick(rows, Qt::Key_Space);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_TRUE(cell(1)->state().checked);
    const auto ticks = std::ranges::count_if(hearing.events(), [](const Hearing::Heard& heard) {
        return heard.type == QAccessible::StateChanged && heard.changed.checked
               && heard.role == QAccessible::Cell;
    });
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(hearing.announcements(),
              QStringList({"1 selected (1.0 KB)", "2 selected (2.0 KB)", "1 selected (1.0 KB)"}));

    // Another tab tells of itself; the summary is said again only if it changed.
    findAccessible(&view, QAccessible::PageTab, viewModel.tabTitle(DownloadTab(2)))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(
        findAccessible(&view, QAccessible::PageTab, viewModel.tabTitle(DownloadTab(2)))->state().selected);
    EXPECT_EQ(hearing.announcements().size(), 3);
}

TEST_F(DownloadManager, OnlyANameThatIsCutHasABubbleAndOnlyUntilThePointerLeaves)
{
    const QString longName = QString("<b>Minutes</b> ").repeated(12);
    viewModel.reload({files({"short", longName})});
    const auto* bubble = view.findChild<TooltipBubble*>();
    const auto restOn = [this](int row) {
        QHelpEvent event(QEvent::ToolTip, {120, centreOf(row).y()}, {});
        QCoreApplication::sendEvent(rows->viewport(), &event);
    };
    restOn(0);
    EXPECT_FALSE(bubble->isVisible());
    restOn(1);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->content(), longName + ".txt");

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(rows->viewport(), &leave);
    EXPECT_FALSE(bubble->isVisible());

    // The pointer over a name is a pointing hand.
    const auto cursorAt = [this](int x) {
        const QPointF point(x, centreOf(1).y());
        QHoverEvent hover(QEvent::HoverMove, point, rows->viewport()->mapToGlobal(point), point);
        QCoreApplication::sendEvent(rows->viewport(), &hover);
        return rows->viewport()->cursor().shape();
    };
    EXPECT_EQ(cursorAt(120), Qt::PointingHandCursor);
    EXPECT_EQ(cursorAt(rows->width() - 40), Qt::ArrowCursor);
}

TEST_F(DownloadManager, SelectAllFollowsTheRowsAndNeverReachesBeyondTheTab)
{
    clickRow(5);
    click(&view, "My Drive (2)");
    const QAbstractButton* selectAll = findButton(&view, "Select all");
    clickRow(0);
    EXPECT_FALSE(selectAll->isChecked());
    clickRow(1);
    EXPECT_TRUE(selectAll->isChecked());
    click(&view, "Select all");
    EXPECT_EQ(viewModel.checkedCount(), 0);

    clickRow(1);
    click(&view, "Select all");
    convert();
    EXPECT_THAT(converted, UnorderedElementsAre("m1", "m2"));
}

TEST_F(DownloadManager, ANewReportKeepsTheChoiceAndThePlaceButDropsFilesThatAreGone)
{
    for (int index = 0; index < 100; ++index)
        report.messageRoom << files({QString::number(index)});
    viewModel.reload(report);
    clickRow(0);
    clickRow(1);
    rows->scrollTo(rows->model()->index(50, 0));
    const int place = centreOf(50).y();

    report.myDrive = files({"new", "m2"});
    viewModel.reload(report);
    settle();
    EXPECT_EQ(centreOf(50).y(), place);
    convert();
    EXPECT_THAT(converted, ElementsAre("m2"));
}

TEST_F(DownloadManager, TellsLoadingEmptyAndFailedApartAndShowsTheSameReportAgain)
{
    viewModel.clear();
    viewModel.isLoading.set(true);
    EXPECT_THAT(textsOf(&view), Contains(localized("download_loading")));
    viewModel.showLoadFailure();
    EXPECT_THAT(textsOf(&view), Contains(localized("download_load_failed")));
    viewModel.reload({});
    EXPECT_THAT(textsOf(&view), Contains(localized("download_empty")));

    viewModel.reload(report);
    EXPECT_TRUE(rows->isVisible());
    EXPECT_EQ(names().size(), 6);
}

} // namespace
} // namespace vantorel::test
