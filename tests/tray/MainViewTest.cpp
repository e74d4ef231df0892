#include "tray/MainView.h"

#include "Common/CommonNotice.h"
#include "tests/support/Accessible.h"
#include "tests/support/TestServer.h"
#include "tests/tray/TrayFixture.h"
#include "tray/BannerViewModel.h"
#include "tray/PopoverMenuViewModel.h"
#include "tray/ProfileImageView.h"

#include <QBuffer>
#include <QPainter>
#include <QScrollBar>

namespace vantorel::test {
namespace {

using enum BrannicEventType;

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

struct Tray : TrayFixture {
    Tray()
    {
        Scheduler::shared().freeze();
        view.show();
    }

    void setStatus(const AppStatus& status)
    {
        viewModel.updateStatus(status);
        Scheduler::shared().advance(1s);
        settle();
    }

    void setItems(const QList<SyncInfo>& reports, const QList<SyncInfo>& failed = {})
    {
        viewModel.updateReports(reports, ReportList(failed), {});
        settle();
    }

    /// The labels, and then the status bar's button if it has one.
    QString reading() const
    {
        QStringList texts = textsOf(&view);
        for (const QString title : {"Pause", "Resume", "2 not synced"}) {
            if (findButton(&view, title))
                texts << '[' + title + ']';
        }
        return texts.join(" | ");
    }

    PopoverMenuViewModel menu;
    BannerViewModel banner;
    MainView view{viewModel, menu, banner, app};
};

TEST_F(Tray, ShowsWhatFitsTheLoginAndTheStatus)
{
    const SyncInfo failure = reportOn("a.txt", SyncStatus::error);
    setItems({failure}, {failure, reportOn("b.txt", SyncStatus::error)});
    setStatus({Kind::syncing, 5, 1});
    EXPECT_EQ(reading(), localized("SYSTRAY_WINDOW_GUIDE_LOGOUT"));
    EXPECT_FALSE(visibleList(&view));

    signIn();
    const QString upToDate = localized("SYSTRAY_PAGE_NOHISTORY_UPTODATE");
    const std::pair<AppStatus, QString> cases[] = {
        {{Kind::syncing, 5, 2}, "Syncing | " + localized("SYSTRAY_STATUS_SYNC_COUNT", 3) + " | [Pause]"},
        {{Kind::syncing, 5, 5}, localized("SYSTRAY_STATUS_READY") + " | [Pause]"},
        {{Kind::pause}, "Sync paused | [Resume]"},
        {{Kind::pauseConditionalAccess}, "Sync paused"},
        {{Kind::failed}, upToDate + " | [2 not synced]"},
        {{Kind::networkOff}, localized("SYSTRAY_PAGE_NETWORKS_DISCONNECT")},
        {{Kind::completed}, upToDate},
    };
    for (const auto& [status, expected] : cases) {
        setStatus(status);
        EXPECT_EQ(reading(), expected);
        EXPECT_EQ(visibleList(&view) != nullptr, status.kind != Kind::networkOff);
    }

    setItems({});
    EXPECT_EQ(reading(), upToDate + " | " + upToDate);
}

TEST_F(Tray, TheStatusButtonsActOnTheStatusOfTheMoment)
{
    record(viewModel.cancelSync, "cancel");
    record(viewModel.resumeSync, "resume");
    record(viewModel.restartSync, "restart");
    record(viewModel.openFailConflict, "window");
    signIn();

    setStatus({Kind::syncing});
    click(&view, "Pause");
    setStatus({Kind::pause});
    click(&view, "Resume");
    viewModel.updateStatus({Kind::failed});
    click(&view, "Resume");
    settle();
    click(&view, "0 not synced");

    EXPECT_THAT(sent, ElementsAre("cancel", "resume", "restart", "window"));
    // The controller counts the restart as it carries it out.
    EXPECT_THAT(app.events, ElementsAre(menuPauseSync, menuRestartSync, syncFailed));
}

TEST_F(Tray, TheBottomBarHeedsARestrictionAndAForcedUpdate)
{
    record(viewModel.openFinder, "folder");
    record(viewModel.openWeb, "web");
    record(viewModel.openTrash, "trash");
    record(viewModel.openSettings, "settings");
    record(viewModel.ipErrorPublisher, "refused");
    const auto clickEach = [this] {
        sent.clear();
        app.events.clear();
        for (const char* title : {"Open folder", "View online", "Trash", "Settings"})
            click(&view, title);
        return sent.join(' ');
    };

    EXPECT_EQ(clickEach(), "folder web trash settings");
    EXPECT_THAT(app.events, ElementsAre(openFolder, openWeb, openTrash, systemmenu));
    restrictAccess();
    EXPECT_EQ(clickEach(), "refused web trash refused");
    EXPECT_THAT(app.events, ElementsAre(openWeb, openTrash));
    CommonNotice::isForceUpdate().set(true);
    EXPECT_EQ(clickEach(), "");
}

TEST_F(Tray, TheHeaderSignsInOrOpensThePersonalPage)
{
    record(viewModel.login, "login");
    record(viewModel.openPersonalInfo, "personal");
    const auto clickAvatarAndText = [this] {
        for (const int x : {44, 84})
            QTest::mouseClick(view.childAt(x, 40), Qt::LeftButton);
    };

    CommonNotice::isForceUpdate().set(true);
    clickAvatarAndText();
    CommonNotice::isForceUpdate().set(false);
    clickAvatarAndText();
    signIn();
    clickAvatarAndText();

    EXPECT_THAT(sent, ElementsAre("login", "login", "personal", "personal"));
    EXPECT_THAT(app.events, ElementsAre(logoutProfileText, trayProfile));
}

TEST_F(Tray, TheMoreButtonOpensAndClosesTheMenuAndACommandClosesItToo)
{
    record(menu.helpPublisher, "help");
    const QPoint button = findButton(&view, "More")->mapToGlobal(QPoint(16, 16));

    click(&view, "More");
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    QTest::mousePress(popup, Qt::LeftButton, {}, popup->mapFromGlobal(button));
    EXPECT_FALSE(popup->isVisible());

    click(&view, "More");
    click(popup, "Help center");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_THAT(sent, ElementsAre("help"));
    EXPECT_EQ(app.events, std::vector(3, systemmenu));
}

TEST_F(Tray, TheArrowKeysWorkTheMenuWhichOpensWithNothingChosen)
{
    record(menu.noticePublisher, "notice");
    record(menu.quitPublisher, "quit");
    const auto openAndPress = [this](const QList<Qt::Key>& keys) {
        click(&view, "More");
        const QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        for (const Qt::Key key : keys)
            QTest::keyClick(popup->focusWidget(), key);
    };

    // The entry between the settings and the notices is disabled.
    openAndPress({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    openAndPress({Qt::Key_Return, Qt::Key_Up, Qt::Key_Return});
    EXPECT_THAT(sent, ElementsAre("notice", "quit"));
}

TEST_F(Tray, APictureIsFetchedWhenSeenAndNeverOutlivesItsAddress)
{
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QBuffer png;
    photo.save(&png, "PNG");
    TestServer server;
    server.answer("GET", "/broken", {.body = "no picture"});
    server.answer("GET", "/ada", {.body = png.data()});

    ProfileImageView picture("Picture", {});
    picture.setImageURL(server.url("/unseen"));
    picture.setImageURL(server.url("/ada"));
    picture.show();
    ASSERT_EVENTUALLY(!picture.picture().isNull());
    EXPECT_EQ(picture.grab().toImage().pixelColor(20, 20), Qt::red);

    picture.setImageURL(server.url("/broken"));
    EXPECT_TRUE(picture.picture().isNull());
    const auto reappearsAndAsksAgain = [&] {
        picture.hide();
        picture.show();
        return server.requests("/broken").size() > 1;
    };
    ASSERT_TRUE(waitFor(reappearsAndAsksAgain));
    EXPECT_TRUE(picture.picture().isNull());
    EXPECT_THAT(server.requests("/unseen"), IsEmpty());
}

TEST_F(Tray, ADoubleClickOrEnterRevealsTheFileOrTheFolderOfAFailedUpload)
{
    signIn();
    writeFile(loginOf("ada").domain().folder() + "/docs/a.txt", "");
    SyncInfo nameless = reportOn("c.txt", SyncStatus::completed);
    nameless.task.file.reset();
    setItems({nameless, reportOn("a.txt", SyncStatus::completed), reportOn("b.txt", SyncStatus::error),
              reportOn("a.txt", SyncStatus::error, SyncTask::Kind::download)});
    QListView* list = visibleList(&view);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pointIn(list, 1, {5, 5}));
    for (const int row : {0, 1, 2, 3})
        doubleClick(list, pointIn(list, row, {5, 5}));
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);

    EXPECT_THAT(desktop.opened(),
                ElementsAre(folderUrl("/docs"), folderUrl(), folderUrl("/docs"), folderUrl()));
    EXPECT_TRUE(spokenRow(list, 2).startsWith("b.txt, Not synced"));
}

TEST_F(Tray, TheListKeepsItsPlaceUntilTheStatusChangesAndTheHoverFollowsTheRows)
{
    signIn();
    QList<SyncInfo> reports;
    for (int index = 0; index < 100; ++index)
        reports << reportOn(QString("%1.txt").arg(index), SyncStatus::completed);
    setItems(reports);
    QListView* list = visibleList(&view);
    EXPECT_EQ(list->height(), list->parentWidget()->height());

    QMouseEvent move(QEvent::MouseMove, QPoint(100, 30), QPoint(), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(list->viewport(), &move);
    list->verticalScrollBar()->setValue(600);
    EXPECT_EQ(viewModel.hoveringItem->value().name, "10.txt");
    setItems(reports.mid(1));
    EXPECT_EQ(viewModel.hoveringItem->value().name, "11.txt");

    setStatus({Kind::pause});
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    view.hide();
    EXPECT_FALSE(viewModel.hoveringItem->has_value());
}

TEST_F(Tray, NamesFromOutsideChangeNothingAroundThem)
{
    const auto surroundings = [this](const QString& name) {
        viewModel.user.set(LoginInfo::User{name, "ada"});
        SyncInfo report = reportOn("a.txt", SyncStatus::completed);
        report.filename = name;
        setItems({report, reportOn("b.txt", SyncStatus::completed)});

        QImage image = view.grab().toImage();
        QPainter painter(&image);
        painter.fillRect(76, 20, 256, 40, Qt::black);
        painter.fillRect(QRect(visibleList(&view)->mapTo(&view, QPoint(56, 0)), QSize(296, 59)), Qt::black);
        painter.end();
        return image;
    };
    signIn();
    const QImage plain = surroundings("short.txt");
    EXPECT_EQ(toolTipAt(visibleList(&view), {100, 30}), "");

    const QString markup = "<h1>a</h1><img/src=x>&amp;" + QString(40, 'm');
    for (const QString& name : {QString(4000, 'W'), QString("a\nb\nc\nd"),
                                "gpj" + QString(QChar(0x202E)) + ".exe", QString("שלום עולם.txt"), markup})
        EXPECT_TRUE(surroundings(name) == plain) << name.left(20).toStdString();
    EXPECT_EQ(toolTipAt(visibleList(&view), {100, 30}), markup);
}

TEST_F(Tray, OnlyWhatCanBeSeenWorksAndItCatchesUpWhenShown)
{
    signIn();
    setItems({reportOn("a.txt", SyncStatus::synchronizing)});
    QListView* list = visibleList(&view);
    PaintCounter paints(list->viewport());
    const auto repaintsInASecond = [&] {
        settle();
        paints.count = 0;
        Scheduler::shared().advance(1s);
        settle();
        return paints.count > 0;
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(repaintsInASecond());
    EXPECT_TRUE(repaintsInASecond());
    setItems({reportOn("a.txt", SyncStatus::completed)});
    repaintsInASecond();
    EXPECT_FALSE(repaintsInASecond());

    view.hide();
    setItems({reportOn("b.txt", SyncStatus::ready), reportOn("c.txt", SyncStatus::ready)});
    EXPECT_EQ(list->model()->rowCount(), 1);
    view.show();
    EXPECT_EQ(list->model()->rowCount(), 2);
}

TEST_F(Tray, TabReachesEveryControlByNameFromTopToBottom)
{
    signIn();
    setStatus({Kind::pause});
    setItems({reportOn("a.txt", SyncStatus::paused)});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    findButton(&view, "Personal information")->setFocus();
    QStringList names;
    for (int step = 0; step < 9; ++step) {
        QTest::keyClick(view.focusWidget(), Qt::Key_Tab);
        names << view.focusWidget()->accessibleName();
    }
    EXPECT_THAT(names, ElementsAre("Ada", "More", "Recently synced items", "Resume", "Open folder",
                                   "View online", "Trash", "Settings", "Personal information"));
}

TEST_F(Tray, AScreenReaderFindsEachControlAndTheMenuBeneathItsButton)
{
    signIn();
    setStatus({Kind::pause});
    EXPECT_THAT(accessibilityFaults(&view), IsEmpty());
    const QAccessibleInterface* name = findAccessible(&view, QAccessible::Button, "Ada");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(QAccessible::Description), "");
    EXPECT_EQ(findAccessible(&view, QAccessible::ButtonMenu)->text(QAccessible::Name), "More");
    EXPECT_FALSE(findAccessible(&view, QAccessible::PopupMenu));

    click(&view, "More");
    const QAccessibleInterface* menu = findAccessible(&view, QAccessible::PopupMenu, "More");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parent()->parent()->role(), QAccessible::ButtonMenu);
    const QStringList entries = namesOf(&view, QAccessible::MenuItem);
    EXPECT_THAT(entries, Contains("Help center"));
    EXPECT_THAT(namesOf(&view, QAccessible::Button), Not(Contains("Help center")));
    int disabled = 0;
    for (const QString& entry : entries)
        disabled += findAccessible(&view, QAccessible::MenuItem, entry)->state().disabled ? 1 : 0;
    EXPECT_EQ(disabled, 1);
    EXPECT_THAT(accessibilityFaults(QApplication::activePopupWidget()), IsEmpty());
    QApplication::activePopupWidget()->close();
}

TEST_F(Tray, AClosedListLeavesNoRowClaimingTheFocus)
{
    const Hearing hearing;
    signIn();
    setItems({reportOn("a.txt", SyncStatus::completed), reportOn("b.txt", SyncStatus::completed)});
    QListView* list = visibleList(&view);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(1, 0));
    QAccessibleTableInterface* rows = QAccessible::queryAccessibleInterface(list)->tableInterface();
    ASSERT_TRUE(rows->cellAt(1, 0)->state().focused);

    view.hide();
    for (const int row : {0, 1})
        EXPECT_FALSE(rows->cellAt(row, 0)->state().focused) << row;
}

TEST_F(Tray, EachNewStatusIsSaidOnce)
{
    Hearing hearing;
    signIn();
    setStatus({Kind::pause});
    hearing.clear();
    for (const AppStatus& status :
         {AppStatus{Kind::syncing, 5, 1}, AppStatus{Kind::syncing, 5, 1}, AppStatus{Kind::syncing, 5, 2},
          AppStatus{Kind::pause}, AppStatus{Kind::pause}})
        setStatus(status);
    const QString syncing = localized("SYSTRAY_STATUS_SYNC");
    EXPECT_THAT(hearing.announcements(),
                ElementsAre(localized("SYSTRAY_STATUS_READY"),
                            syncing + ", " + localized("SYSTRAY_STATUS_SYNC_COUNT", 4),
                            syncing + ", " + localized("SYSTRAY_STATUS_SYNC_COUNT", 3),
                            localized("SYSTRAY_STATUS_STOP")));

    // Unseen, it says nothing; seen again, it tells what changed meanwhile.
    view.hide();
    hearing.clear();
    setStatus({Kind::syncing, 5, 1});
    EXPECT_THAT(hearing.announcements(), IsEmpty());
    view.show();
    settle();
    EXPECT_THAT(hearing.announcements(),
                ElementsAre(syncing + ", " + localized("SYSTRAY_STATUS_SYNC_COUNT", 4)));
}

TEST_F(Tray, IsBuiltWhenFirstShownAndAnewInANewLanguage)
{
    EXPECT_THAT(MainView(viewModel, menu, banner, app).findChildren<QWidget*>(), IsEmpty());

    signIn();
    setStatus({Kind::pause});
    setItems({reportOn("a.txt", SyncStatus::paused)});
    click(&view, "More");
    setAppLanguage("ja");
    settle();
    EXPECT_TRUE(findButton(&view, "ゴミ箱") && findButton(&view, "再開"));
    EXPECT_FALSE(findButton(&view, "Trash"));

    setAppLanguage("");
    MainView withoutLanguage(viewModel, menu, banner, app);
    withoutLanguage.show();
    EXPECT_TRUE(findButton(&withoutLanguage, "Trash"));
}

} // namespace
} // namespace vantorel::test
