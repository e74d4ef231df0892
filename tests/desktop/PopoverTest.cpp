#include "Platform/desktop/Popover.h"

#include "Platform/desktop/Window.h"
#include "tests/support/Accessible.h"
#include "tests/support/Testing.h"
#include "tests/support/VirtualScreen.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>

namespace vantorel::test {
namespace {

QPushButton* button(QSize size)
{
    auto* content = new QPushButton;
    content->setFixedSize(size);
    content->setStyleSheet("background: red; border: none");
    return content;
}

class PopoverTest : public testing::Test {
protected:
    PopoverTest()
    {
        popover.closed.subscribe(&popover, [this] { ++closings; });
    }

    void open(const QRect& anchor = {600, 0, 24, 24})
    {
        popover.showAt(anchor);
        ASSERT_EVENTUALLY(screen.manages(popover.winId()));
        ASSERT_EVENTUALLY(isOnScreen(popover));
        ASSERT_EVENTUALLY(screen.focusedWindow() == popover.winId());
        shownWindow = popover.winId();
        settle();
    }

    /// X11 lets a window be shown again only once the window manager has let go of it.
    bool isGone() const { return !popover.isVisible() && !screen.manages(shownWindow); }

    bool isOnScreen(const QWidget& window) const
    {
        return window.windowHandle()->isExposed() && screen.colorAt(window.geometry().center()) == Qt::red;
    }

    VirtualScreen& screen = VirtualScreen::current();
    WId shownWindow = 0;
    int builds = 0;
    int closings = 0;
    Popover popover{[this] {
        ++builds;
        return button({200, 300});
    }};
};

TEST_F(PopoverTest, StaysBesideItsAnchorAndInsideTheScreen)
{
    const struct {
        const char* name;
        QRect anchor;
        QPoint position;
    } cases[] = {
        {"below", {600, 0, 25, 24}, {512, 28}},
        {"above", {600, 876, 25, 24}, {512, 572}},
        {"top left", {0, 0, 24, 24}, {4, 28}},
        {"bottom right", {1256, 876, 24, 24}, {1076, 572}},
        {"no tray", {}, {1076, 32}},
    };
    EXPECT_EQ(builds, 0);
    for (const auto& [name, anchor, position] : cases) {
        open(anchor);
        EXPECT_EQ(popover.geometry(), QRect(position, QSize(200, 300))) << name;
        popover.close();
        ASSERT_EVENTUALLY(isGone());
    }
    EXPECT_EQ(builds, 1);
}

TEST_F(PopoverTest, IsAWindowByNameThatSaysWhenItOpens)
{
    Hearing hearing;
    popover.setAccessibleName("Vantorel");
    open();
    const QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&popover);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Vantorel");
    EXPECT_TRUE(std::ranges::any_of(hearing.events(), [&](const Hearing::Heard& heard) {
        return heard.object == &popover && heard.type == QAccessible::StateChanged && heard.changed.active;
    }));
}

TEST_F(PopoverTest, GrowsAwayFromItsAnchorAndKeepsItsCornersRound)
{
    open({600, 876, 25, 24});
    popover.content()->setFixedSize(200, 500);
    const QRect grown(512, 372, 200, 500);
    ASSERT_EVENTUALLY(popover.geometry() == grown
                      && screen.colorAt(grown.topLeft() + QPoint(6, 6)) == Qt::red);
    for (const QPoint corner : {grown.topLeft(), grown.bottomRight()})
        EXPECT_EQ(screen.colorAt(corner), screen.colorAt({0, 0}));
    EXPECT_TRUE(screen.hasState(popover.winId(), "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(PopoverTest, ClosesOnEscapeOnAClickOutsideAndWhenAnotherWindowComesForward)
{
    const Panel panel;
    Window other({.size = {100, 100}}, new QWidget);
    const std::function<void()> causes[] = {
        [&] { screen.press("Escape"); },
        [&] { screen.click({100, 700}); },
        [&] { screen.click({300, 10}); },
        [&] { other.bringToFront(); },
    };
    int expected = 0;
    for (const auto& cause : causes) {
        open();
        cause();
        ASSERT_EVENTUALLY(isGone()) << "cause " << expected << ", visible " << popover.isVisible();
        EXPECT_EQ(closings, ++expected);
    }
}

TEST_F(PopoverTest, OpeningItOftenLeavesNoTieBehind)
{
    for (int time = 0; time < 3; ++time) {
        open();
        screen.press("Escape");
        ASSERT_EVENTUALLY(isGone());
    }
    open();
    int changes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(qApp, &QGuiApplication::focusObjectChanged, [&] { ++changes; });
    popover.findChild<QPushButton*>()->setFocus();
    settle();
    QObject::disconnect(counting);
    EXPECT_EQ(changes, 1);
}

TEST_F(PopoverTest, TheClickThatClosedItDoesNotReopenItWhenThePanelReportsIt)
{
    const QRect icon(600, 0, 24, 24);
    const struct {
        QPoint closingClick;
        Duration pause;
        bool reopens;
    } cases[] = {{icon.center(), 200ms, false}, {icon.center(), 1s, true}, {{100, 700}, 200ms, true}};

    Scheduler::shared().freeze();
    for (const auto& [closingClick, pause, reopens] : cases) {
        open(icon);
        screen.click(closingClick);
        ASSERT_EVENTUALLY(isGone());
        Scheduler::shared().advance(pause);
        QCursor::setPos(icon.center());
        popover.toggleAt(icon);
        EXPECT_EQ(popover.isVisible(), reopens);
    }
}

TEST_F(PopoverTest, TheFocusGoingAwayBesideWaylandIsNeverTheIconsOwnClick)
{
    const QRect icon(600, 0, 24, 24);
    Window other({.size = {100, 100}}, new QWidget);
    const auto restore = qScopeGuard([] { qunsetenv("WAYLAND_DISPLAY"); });
    Scheduler::shared().freeze();
    // On a plain X server the pointer would be on the icon only if the click that took the focus was there;
    // beside Wayland it stays where it last was over one of our windows, whatever was clicked since.
    for (const bool isBesideWayland : {false, true}) {
        if (isBesideWayland)
            qputenv("WAYLAND_DISPLAY", "wayland-0");
        open(icon);
        QCursor::setPos(icon.center());
        other.bringToFront();
        ASSERT_EVENTUALLY(isGone());
        Scheduler::shared().advance(200ms);
        popover.toggleAt(icon);
        EXPECT_EQ(popover.isVisible(), isBesideWayland);
        popover.close();
        ASSERT_EVENTUALLY(isGone());
    }
}

TEST_F(PopoverTest, TheSecondClickOfADoubleClickOnTheIconKeepsItOpen)
{
    const QRect icon(600, 0, 24, 24);
    QCursor::setPos(icon.center());
    Scheduler::shared().freeze();
    // A third click is one of its own, and so are two far enough apart.
    const struct {
        Duration pause;
        bool isOpen;
    } clicks[] = {{0ms, true}, {100ms, true}, {100ms, false}, {1s, true}, {1s, false}};
    for (const auto& [pause, isOpen] : clicks) {
        Scheduler::shared().advance(pause);
        popover.toggleAt(icon);
        EXPECT_EQ(popover.isVisible(), isOpen) << pause.count();
        if (isOpen)
            ASSERT_EVENTUALLY(screen.manages(popover.winId()));
    }
}

TEST_F(PopoverTest, ANestedPopoverKeepsItsParentOpenAndClosesWithIt)
{
    open();
    int choices = 0;
    Popover menu(
        [&] {
            QPushButton* entry = button({100, 100});
            QObject::connect(entry, &QPushButton::clicked, [&] { ++choices; });
            return entry;
        },
        popover.content());
    const auto openMenu = [&] {
        menu.showAt(popover.content());
        ASSERT_EVENTUALLY(isOnScreen(menu));
    };

    openMenu();
    ASSERT_FALSE(popover.geometry().intersects(menu.geometry()));
    screen.click(menu.geometry().center());
    ASSERT_EVENTUALLY(choices == 1);
    screen.press("Escape");
    ASSERT_EVENTUALLY(!menu.isVisible());

    openMenu();
    screen.click(popover.geometry().center());
    ASSERT_EVENTUALLY(!menu.isVisible());
    EXPECT_EQ(closings, 0);

    openMenu();
    screen.click({100, 700});
    ASSERT_EVENTUALLY(!menu.isVisible() && isGone());

    open();
    openMenu();
    popover.close();
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
} // namespace vantorel::test
