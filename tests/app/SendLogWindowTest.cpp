#include "Platform/desktop/Window.h"
#include "settings/SendLogSettingPage.h"
#include "tests/app/AppTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/VirtualScreen.h"

namespace vantorel::test {
namespace {

using SendLogWindow = AppTest;

/// Real input, from the window manager's point of view: it takes the pointer to move or resize a window.
/// It takes the first move after a press for the start of a drag, and merges the moves that are already
/// waiting for it into one: so each step waits until the window manager has taken the one before.
void pointer(const QStringList& actions)
{
    ChildProcess::run("xdotool", actions);
    VirtualScreen::current().awaitWindowManager();
}

QStringList moveTo(QPoint position)
{
    return {"mousemove", QString::number(position.x()), QString::number(position.y())};
}

TEST_F(SendLogWindow, ChangesOnlyInHeightWithinBoundsAndTakesThePagesHeightWhenLetGo)
{
    signIn();
    delegate->openSendLogWindow();
    Window* const window = windows().sendLogSettingWindow.window();
    await("the window", [&] { return window->isActiveWindow(); });
    const auto* const page = window->findChild<SendLogSettingPage*>();
    EXPECT_EQ(window->size(), QSize(500, 500));
    EXPECT_EQ(window->maximumSize(), QSize(500, 800));

    // The edge to take is where the window manager has put it, which a busy one tells late: so it is
    // first told where, and answers when it is there.
    const QPoint place(100, 80);
    window->move(place);
    await("the frame", [&] {
        return window->frameGeometry().topLeft() == place
               && window->frameGeometry().bottom() > window->geometry().bottom();
    });

    // Dragged by its bottom edge up and aside, and held there while the page changes its mind.
    const QRect frame = window->frameGeometry();
    const QPoint edge(frame.center().x(), frame.bottom());
    pointer(moveTo(edge) + QStringList{"mousedown", "1"});
    pointer(moveTo(edge - QPoint(60, 200)));
    pointer(moveTo(edge - QPoint(120, 400)));
    await("the resize", [&] { return window->height() == 300 && page->isUserInteracting(); });
    findButton(window, localized("IDS_SEND_LOG_JUSTSEND"))->click();
    Scheduler::shared().advance(1s);
    EXPECT_EQ(window->height(), 300);
    EXPECT_TRUE(page->isUserInteracting());
    pointer({"mouseup", "1"});
    await("the page's height", [&] { return !page->isUserInteracting() && window->height() == 337; });
    EXPECT_EQ(window->width(), 500);
    EXPECT_EQ(window->frameGeometry().top(), frame.top());

    // Asked for again, it is brought back with its bounds, whatever became of them.
    window->setMinimumSize(100, 100);
    window->setMaximumSize(2000, 2000);
    window->showMinimized();
    delegate->openSendLogWindow();
    EXPECT_EQ(windows().sendLogSettingWindow.window(), window);
    EXPECT_EQ(window->minimumSize(), QSize(500, 300));
    EXPECT_EQ(window->maximumSize(), QSize(500, 800));
    await("the window again", [&] { return window->isActiveWindow(); });
}

} // namespace
} // namespace vantorel::test
