#include "Platform/desktop/StatusItem.h"

#include "Platform/desktop/Popover.h"
#include "Platform/system/Scheduler.h"
#include "tests/support/StatusNotifierPanel.h"
#include "tests/support/Testing.h"
#include "tests/support/VirtualScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>

#include <optional>

namespace vantorel::test {
namespace {

using testing::ElementsAre;

QIcon filledWith(const QColor& color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(color);
    return pixmap;
}

class StatusItemTest : public testing::Test {
protected:
    StatusItemTest()
    {
        item.clicked.subscribe(&item, [this](const QRect&) { events << "left"; });
        item.rightClicked.subscribe(&item, [this](const QRect&) { events << "right"; });
    }

    bool isDockedIn(const QColor& color) const
    {
        const QRect icon = screen.dockedIcon();
        return icon.isValid() && screen.colorAt(icon.center()) == color;
    }

    StatusMenuEntry entry(const QString& text, bool isEnabled = true)
    {
        return {text, [this, text] { events << text; }, isEnabled};
    }

    VirtualScreen& screen = VirtualScreen::current();
    QStringList events;
    StatusItem item{filledWith(Qt::red)};
};

TEST_F(StatusItemTest, DocksInAnXEmbedPanelThatStartsLateAndRestarts)
{
    Panel panel;
    ASSERT_EVENTUALLY(isDockedIn(Qt::red));

    panel.kill();
    ASSERT_EVENTUALLY(item.anchor().isNull());
    item.setIcon(filledWith(Qt::blue));
    panel.restart();
    ASSERT_EVENTUALLY(isDockedIn(Qt::blue));

    const QPoint center = screen.dockedIcon().center();
    screen.click(center);
    screen.click(center, Qt::RightButton);
    ASSERT_EVENTUALLY(events.size() == 2) << events.join(",").toStdString();
    EXPECT_THAT(events, ElementsAre("left", "right"));
    EXPECT_TRUE(item.anchor().contains(center));
}

TEST_F(StatusItemTest, MovesToAStatusNotifierPanelEachTimeOneStarts)
{
    const Panel fallback;
    for (const QColor& color : {QColor(10, 20, 30), QColor(200, 100, 0)}) {
        item.setIcon(filledWith(color));
        item.setToolTip(color.name());
        ASSERT_EVENTUALLY(isDockedIn(color));

        StatusNotifierPanel panel;
        ASSERT_EVENTUALLY(panel.hasItem() && screen.dockedIcon().isNull());
        EXPECT_EQ(panel.icon().pixelColor(5, 5), color);
        EXPECT_EQ(panel.toolTip(), color.name());

        events.clear();
        QCursor::setPos(700, 10);
        panel.click(Qt::LeftButton);
        panel.click(Qt::RightButton);
        EXPECT_THAT(events, ElementsAre("left", "right"));
        EXPECT_TRUE(item.anchor().contains(700, 10));
    }
}

TEST_F(StatusItemTest, RegistersAgainWhenAStartingPanelRefusedItAfterAnnouncingItsHost)
{
    const Panel fallback;
    ASSERT_EVENTUALLY(isDockedIn(Qt::red));
    StatusNotifierPanel panel;
    panel.refuseFirstRegistration();
    ASSERT_EVENTUALLY(panel.hasItem() && screen.dockedIcon().isNull());
}

TEST_F(StatusItemTest, RegistersAgainWhenAHostAnnouncesItselfJustAfterItsListTookTheItem)
{
    StatusNotifierPanel panel;
    panel.missFirstRegistration();
    ASSERT_EVENTUALLY(panel.hasItem());
    EXPECT_EQ(panel.registrations(), 2);
}

TEST_F(StatusItemTest, RegistersOnceMoreForEachHostThatComes)
{
    StatusNotifierPanel panel;
    // Each look for a host ends with the question whether there is one: once they are as many as the looks,
    // no registration of theirs is still on its way.
    ASSERT_EVENTUALLY(panel.hasItem() && panel.hostQuestions() == 1);
    for (int registrations = panel.registrations(), questions = 2; questions <= 3; ++questions) {
        panel.forgetItem();
        panel.announceHost();
        ASSERT_EVENTUALLY(panel.hostQuestions() == questions) << panel.hostQuestions();
        EXPECT_EQ(panel.registrations(), ++registrations);
        EXPECT_TRUE(panel.hasItem());
    }
}

TEST_F(StatusItemTest, InTheShellTheIconDocksInItsTrayWhereBothClicksReachIt)
{
    const Panel tray;
    ASSERT_EVENTUALLY(isDockedIn(Qt::red) && !item.anchor().isNull());
    std::optional<StatusNotifierPanel> shell(std::in_place, true);
    ASSERT_EVENTUALLY(item.anchor().isNull() && isDockedIn(Qt::red));
    EXPECT_FALSE(shell->hasItem());
    item.setIcon(filledWith(Qt::blue));
    ASSERT_EVENTUALLY(isDockedIn(Qt::blue));

    const QPoint center = screen.dockedIcon().center();
    screen.click(center);
    screen.click(center, Qt::RightButton);
    ASSERT_EVENTUALLY(events.size() == 2) << events.join(",").toStdString();
    EXPECT_THAT(events, ElementsAre("left", "right"));
    EXPECT_TRUE(item.anchor().contains(center));

    shell.reset();
    ASSERT_EVENTUALLY(isDockedIn(Qt::blue) && item.anchor().contains(screen.dockedIcon().center()));
}

TEST_F(StatusItemTest, InTheShellTheIconWaitsForTheTrayThatComesAfterTheListOfItems)
{
    Scheduler::shared().freeze(); // So that only the tray's own word can end the wait.
    std::optional<StatusNotifierPanel> shell(std::in_place, true);
    settle();
    const Panel tray;
    ASSERT_EVENTUALLY(isDockedIn(Qt::red));
    EXPECT_FALSE(shell->hasItem());
    screen.click(screen.dockedIcon().center());
    ASSERT_EVENTUALLY(!events.isEmpty());
    EXPECT_THAT(events, ElementsAre("left"));
}

TEST_F(StatusItemTest, BesideAWaylandPanelTheIconIsWhereThePanelSaysOnlyIfItCanBe)
{
    StatusNotifierPanel panel;
    ASSERT_EVENTUALLY(panel.hasItem());
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    const auto restore = qScopeGuard([] { qunsetenv("WAYLAND_DISPLAY"); });
    QCursor::setPos(700, 10); // Where the pointer last was over one of our windows, long ago.

    const struct {
        QPoint said;
        bool isBelieved;
    } cases[] = {{{1200, 890}, true}, {{8, 14}, false}, {{640, 450}, false}, {{-40, 5000}, false}};
    for (const auto& [said, isBelieved] : cases) {
        QList<QRect> anchors;
        const Subscription clicks = item.clicked.subscribe([&](const QRect& anchor) { anchors << anchor; });
        panel.click(Qt::LeftButton, said);
        ASSERT_EQ(anchors.size(), 1);
        const QScreen* shown = QGuiApplication::primaryScreen();
        EXPECT_EQ(anchors[0].contains(said), isBelieved)
            << said.x() << " on " << shown->geometry().height() << ", free "
            << shown->availableGeometry().top() << "+" << shown->availableGeometry().height();
        EXPECT_EQ(anchors[0].isNull(), !isBelieved) << said.x();
    }
}

TEST_F(StatusItemTest, TheExportedMenuRunsOnlyWhatTheUserSawAndMayChoose)
{
    StatusNotifierPanel panel;
    ASSERT_EVENTUALLY(panel.hasItem());
    const auto setMenu = [&] { item.setMenu({entry("Pause_now"), {}, entry("Notices", false)}); };
    setMenu();

    const auto seen = panel.menu();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].properties["label"].toString(), "Pause__now");
    EXPECT_EQ(seen[1].properties["type"].toString(), "separator");
    EXPECT_EQ(seen[2].properties["enabled"], QVariant(false));

    setMenu();
    for (const int id : {seen[0].id, seen[1].id, seen[2].id, 0, -1, 99})
        panel.choose(id);
    EXPECT_THAT(events, ElementsAre("Pause_now"));

    item.setMenu({entry("Quit")});
    panel.choose(seen[0].id);
    EXPECT_THAT(events, ElementsAre("Pause_now"));
    panel.choose(panel.menu().at(0).id);
    EXPECT_THAT(events, ElementsAre("Pause_now", "Quit"));
}

TEST_F(StatusItemTest, AClickOnTheIconOpensThePopoverAndTheNextClosesIt)
{
    const Panel panel;
    Popover popover([] { return new QLabel("Content"); });
    item.clicked.subscribe(&popover, [&](const QRect& anchor) { popover.toggleAt(anchor); });
    ASSERT_EVENTUALLY(isDockedIn(Qt::red));
    // Clicks further apart than a double click's.
    Scheduler::shared().freeze();

    WId window = 0;
    const auto expectOpen = [&](bool isOpen) {
        settle();
        ASSERT_EQ(popover.isVisible(), isOpen);
        if (isOpen)
            window = popover.winId();
        ASSERT_EVENTUALLY(screen.manages(window) == isOpen);
    };
    for (const bool isOpen : {true, false, true, false}) {
        events.clear();
        Scheduler::shared().advance(1s);
        screen.click(screen.dockedIcon().center());
        ASSERT_EVENTUALLY(!events.isEmpty());
        expectOpen(isOpen);
    }

    events.clear();
    Scheduler::shared().advance(1s);
    screen.doubleClick(screen.dockedIcon().center());
    ASSERT_EVENTUALLY(!events.isEmpty());
    // The icon may take the second click for a click of its own, or for the double click.
    screen.awaitWindowManager();
    expectOpen(true);
}

} // namespace
} // namespace vantorel::test
