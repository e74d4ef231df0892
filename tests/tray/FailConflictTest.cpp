#include "tests/support/Accessible.h"
#include "tests/tray/TrayFixture.h"
#include "tray/FailConflictView.h"

#include <QScrollBar>

namespace vantorel::test {
namespace {

using enum BrannicEventType;

constexpr QPoint kName(62, 20);
constexpr QPoint kDeleteButton(520, 35);

SyncInfo failure(const QString& name, const std::optional<QString>& helpURL = {})
{
    SyncInfo report = reportOn(name, SyncStatus::error);
    report.reportDate = QDateTime::fromSecsSinceEpoch(0);
    report.failedReason = "No room " + QString(150, 'x');
    report.helpURL = helpURL;
    return report;
}

SyncInfo conflict(const QString& name)
{
    SyncInfo report = reportOn(name, SyncStatus::completed, SyncTask::Kind::conflict);
    report.reportDate = QDateTime::fromSecsSinceEpoch(0);
    report.task.remoteFile = FileInfo{.name = "theirs.txt", .updateTime = "no time"};
    return report;
}

struct FailConflict : TrayFixture {
    FailConflict()
    {
        record(viewModel.retry, "retry");
        record(viewModel.deleteAllFailedItems, "all failed");
        record(viewModel.deleteAllConflictedItems, "all conflicted");
        viewModel.deleteFailedItem.subscribe(&view, [this](const QString& localId) { sent << localId; });
        viewModel.trackBrannicEvent = [this](BrannicEventType event) { app.events.push_back(event); };
        view.show();
    }

    void setItems(const QList<SyncInfo>& failed, const QList<SyncInfo>& conflicted = {})
    {
        viewModel.updateReports({}, ReportList(failed), ReportList(conflicted));
        settle();
    }

    void choose(const QString& title)
    {
        click(&view, title);
        settle();
    }

    void clickRow(int row, QPoint offset)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointIn(list(), row, offset));
    }

    QListView* list() const { return visibleList(&view); }

    const QString confirm = localized("alert_confirm");
    const QString cancel = localized("alert_cancel");
    FailConflictView view{viewModel};
};

TEST_F(FailConflict, RetryAlwaysSendsAndIsCountedForWhatThereIs)
{
    choose("Retry");
    setItems({}, {conflict("c.txt")});
    choose("Retry");
    setItems({failure("a.txt")}, {conflict("c.txt")});
    choose("Retry");
    EXPECT_THAT(sent, ElementsAre("retry", "retry", "retry"));
    EXPECT_THAT(app.events, ElementsAre(syncConflictResync, syncFailedResync));

    choose("Conflicts");
    EXPECT_FALSE(findButton(&view, "Retry"));
}

TEST_F(FailConflict, ClearingAListAsksFirstUnlessItIsEmpty)
{
    setItems({}, {conflict("c.txt")});
    choose("Clear all");
    EXPECT_FALSE(findButton(&view, confirm));

    setItems({failure("a.txt"), failure("b.txt")}, {conflict("c.txt")});
    EXPECT_THAT(textsOf(&view), Contains("Failed items: 2"));
    choose("Clear all");
    choose(cancel);
    EXPECT_THAT(sent, IsEmpty());

    for (const char* tab : {"Failed", "Conflicts"}) {
        choose(tab);
        choose("Clear all");
        choose(confirm);
    }
    EXPECT_THAT(textsOf(&view), Contains("Conflicted items: 1"));
    EXPECT_THAT(sent, ElementsAre("all failed", "all conflicted"));
    EXPECT_THAT(app.events, ElementsAre(syncFailedDeleteAll, syncConflictDeleteAll));
}

TEST_F(FailConflict, TheFailedItemThatWasAskedAboutIsTheOneDeleted)
{
    SyncInfo nameless = failure("c.txt");
    nameless.task.file.reset();
    setItems({failure("a.txt"), failure("b.txt"), nameless});

    clickRow(0, kDeleteButton);
    choose(cancel);
    clickRow(2, kDeleteButton);
    choose(confirm);
    EXPECT_THAT(sent, IsEmpty());

    clickRow(1, kDeleteButton);
    setItems({failure("new.txt")});
    choose(confirm);
    EXPECT_THAT(sent, ElementsAre("/docs/b.txt"));
}

TEST_F(FailConflict, AConflictWithoutItsTwoVersionsIsCountedButGetsNoRow)
{
    signIn();
    SyncInfo halfConflict = conflict("b.txt");
    halfConflict.task.remoteFile.reset();
    setItems({}, {conflict("a.txt"), halfConflict, conflict("c.txt")});
    choose("Conflicts");
    EXPECT_THAT(textsOf(&view), Contains("Conflicted items: 3"));
    ASSERT_EQ(list()->model()->rowCount(), 2);
    EXPECT_EQ(spokenRow(list(), 1), "c.txt, c.txt 2026-03-09 14:05, theirs.txt");
}

TEST_F(FailConflict, AConflictGoesAtOnceButNeverTheOneThatTakesItsPlace)
{
    signIn();
    QList<SyncInfo> conflicts{conflict("a.txt"), conflict("b.txt"), conflict("c.txt"), conflict("d.txt")};
    viewModel.deleteFailedItem.subscribe(&view, [&](const QString&) {
        conflicts.removeFirst();
        viewModel.updateReports({}, {}, ReportList(conflicts));
    });
    setItems({}, conflicts);
    choose("Conflicts");
    EXPECT_EQ(spokenRow(list(), 0), "a.txt, a.txt 2026-03-09 14:05, theirs.txt");

    doubleClick(list(), kDeleteButton);
    EXPECT_THAT(sent, ElementsAre("/docs/a.txt"));

    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, kDeleteButton);
    conflicts.removeFirst();
    setItems({}, conflicts);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, kDeleteButton);

    list()->setCurrentIndex(list()->model()->index(0, 0));
    QTest::keyClick(list(), Qt::Key_Delete);
    settle();
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Delete, {}, {}, true);
    QCoreApplication::sendEvent(list(), &held);
    EXPECT_THAT(sent, ElementsAre("/docs/a.txt", "/docs/c.txt"));

    EXPECT_THAT(desktop.opened(), IsEmpty());
    writeFile(loginOf("ada").domain().folder() + "/docs/d.txt", "");
    doubleClick(list(), {400, 40});
    EXPECT_THAT(desktop.opened(), ElementsAre(folderUrl("/docs")));
}

TEST_F(FailConflict, DeleteHitsTheRowThatWasClickedAndTheClickMovesNothing)
{
    QList<SyncInfo> conflicts;
    for (int index = 0; index < 50; ++index)
        conflicts << conflict(QString("%1.txt").arg(index));
    setItems({}, conflicts);
    choose("Conflicts");
    QTest::keyClick(list(), Qt::Key_Home);

    const int partlyPastRow30 = pointIn(list(), 30, {0, 20}).y();
    list()->verticalScrollBar()->setValue(partlyPastRow30);
    clickRow(30, {300, 40});
    EXPECT_EQ(list()->verticalScrollBar()->value(), partlyPastRow30);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_THAT(sent, ElementsAre("/docs/30.txt"));
}

TEST_F(FailConflict, AFailedRowAnswersThePointerAndTheKeyboardAlike)
{
    signIn();
    writeFile(loginOf("ada").domain().folder() + "/docs/a.txt", "");
    setItems({failure("a.txt", "https://help.test/quota"), failure("b.txt", "file:///etc/passwd"),
              failure("c.txt", "https://not valid"), failure("d.txt")});
    EXPECT_EQ(toolTipAt(list(), {100, 42}).remove(' '), failure("").failedReason->remove(' '));

    // However long the reason is, the link is there at the end of its line.
    for (const int row : {0, 1, 2, 3})
        clickRow(row, {470, 42});
    doubleClick(list(), {300, 20});
    doubleClick(list(), kName);
    EXPECT_THAT(desktop.opened(), ElementsAre("https://help.test/quota", folderUrl()));

    list()->setCurrentIndex(list()->model()->index(0, 0));
    QTest::keyClick(list(), Qt::Key_Right);
    EXPECT_TRUE(spokenRow(list(), 0).startsWith("Learn more, a.txt, No room"));
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_EQ(desktop.opened().value(2), "https://help.test/quota");
    QTest::keyClick(list(), Qt::Key_Right);
    QTest::keyClick(list(), Qt::Key_Return);
    choose(confirm);
    EXPECT_THAT(sent, ElementsAre("/docs/a.txt"));
}

TEST_F(FailConflict, AScreenReaderHearsTheTabsThePartsOfARowAndTheQuestion)
{
    const Hearing hearing;
    signIn();
    const SyncInfo a = failure("a.txt", "https://help.test/quota");
    const SyncInfo b = failure("b.txt", "https://help.test/quota");
    setItems({a, b}, {conflict("c.txt")});
    EXPECT_THAT(accessibilityFaults(&view), IsEmpty());
    EXPECT_THAT(namesOf(&view, QAccessible::PageTab), ElementsAre("Failed", "Conflicts"));
    EXPECT_TRUE(findAccessible(&view, QAccessible::PageTab, "Failed")->state().selected);

    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(1, 0));
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left})
        QTest::keyClick(list(), key);
    EXPECT_EQ(hearing.announcements(),
              QStringList({"Learn more", "Remove from list", "Learn more", spokenRow(list(), 1)}));

    // A new failure comes in above: the keyboard stays on the file that it was on.
    setItems({failure("new.txt"), a, b});
    EXPECT_EQ(list()->currentIndex().row(), 2);
    EXPECT_TRUE(spokenRow(list(), 2).contains("b.txt"));

    QTest::keyClick(list(), Qt::Key_Right);
    QTest::keyClick(list(), Qt::Key_Right);
    QTest::keyClick(list(), Qt::Key_Return);
    const QAccessibleInterface* question = findAccessible(&view, QAccessible::Dialog);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(QAccessible::Name), localized("list_fail_crash_delete_alert"));
    EXPECT_THAT(accessibilityFaults(&view), IsEmpty());
    EXPECT_EQ(view.focusWidget()->accessibleName(), confirm);
    choose(cancel);

    choose("Conflicts");
    EXPECT_TRUE(findAccessible(&view, QAccessible::PageTab, "Conflicts")->state().selected);
}

TEST_F(FailConflict, ALongListKeepsItsPlaceWhileItChanges)
{
    QList<SyncInfo> failed;
    for (int index = 0; index < 500; ++index)
        failed << failure(QString("%1.txt").arg(index));
    setItems(failed);
    QTest::keyClick(list(), Qt::Key_Home);
    QTest::keyClick(list(), Qt::Key_End);
    EXPECT_TRUE(spokenRow(list(), list()->currentIndex().row()).startsWith("499.txt"));
    const int position = list()->verticalScrollBar()->value();

    setItems(failed << failure("new.txt"));
    EXPECT_EQ(list()->verticalScrollBar()->value(), position);
    setItems(failed.first(2));
    EXPECT_EQ(list()->currentIndex().row(), 1);
    setItems({});
    QTest::keyClick(list(), Qt::Key_Right);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_THAT(textsOf(&view), Contains("Failed items: 0"));
}

} // namespace
} // namespace vantorel::test
