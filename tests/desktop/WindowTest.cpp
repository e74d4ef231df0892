#include "Platform/desktop/Window.h"

#include "tests/support/Testing.h"
#include "tests/support/VirtualScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace vantorel::test {
namespace {

constexpr auto kSkipsTaskBar = "_NET_WM_STATE_SKIP_TASKBAR";

void open(Window& window)
{
    window.bringToFront();
    ASSERT_EVENTUALLY(window.isActiveWindow() && window.windowHandle()->isExposed());
}

TEST(WindowTest, IsCentredAndFollowsContentThatNeedsMoreThanItsFrame)
{
    Window window({.size = {200, 300}}, new QWidget);
    window.content()->setMinimumSize(600, 100);
    open(window);
    EXPECT_EQ(window.size(), QSize(600, 300));
    EXPECT_LT((window.geometry().center() - QPoint(640, 450)).manhattanLength(), 40);

    window.content()->setFixedSize(400, 500);
    ASSERT_EVENTUALLY(window.size() == QSize(400, 500));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST(WindowTest, ItsFrameFitsTheScreenWhenTheContentNearlyFillsIt)
{
    // There is room for the title bar, but not for half of it at each end.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int room : {24, 30, 36}) {
        Window window({.size = {400, area.height() - room}}, new QWidget);
        open(window);
        ASSERT_EVENTUALLY(window.frameGeometry() != window.geometry());
        ASSERT_EVENTUALLY(area.contains(window.frameGeometry()));
        EXPECT_LT(std::abs(window.frameGeometry().center().x() - area.center().x()), 2);
    }
}

TEST(WindowTest, GrowsForTextThatWraps)
{
    auto* label = new QLabel("Short");
    label->setWordWrap(true);
    Window window({.size = {200, 50}}, label);
    open(window);
    EXPECT_EQ(window.size(), QSize(200, 50));

    label->setText(QString("many words ").repeated(40));
    ASSERT_EVENTUALLY(window.size() == QSize(200, label->heightForWidth(200)));
}

TEST(WindowTest, OnlyAClosableWindowLetsTheUserCloseIt)
{
    for (const bool isClosable : {true, false}) {
        Window window({.size = {100, 100}, .isClosable = isClosable}, new QWidget);
        int closings = 0;
        window.closed.subscribe(&window, [&] { ++closings; });
        open(window);

        // Handed over directly: a window manager that honours our hints would not even ask.
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        qApp->notify(window.windowHandle(), &request);
        EXPECT_EQ(window.isVisible(), !isClosable);

        if (!isClosable)
            EXPECT_TRUE(window.close());
        EXPECT_EQ(closings, 1);
    }
}

TEST(WindowTest, ComesBackFromBeingMinimized)
{
    Window window({.size = {100, 100}, .isMinimizable = true}, new QWidget);
    open(window);
    window.showMinimized();
    const auto isHidden = [&] {
        return VirtualScreen::current().hasState(window.winId(), "_NET_WM_STATE_HIDDEN");
    };
    ASSERT_EVENTUALLY(isHidden() && !window.isActiveWindow());
    open(window);
    ASSERT_EVENTUALLY(!isHidden());
}

TEST(WindowTest, TheTaskBarPolicyHoldsForOpenAndLaterWindows)
{
    const auto isSkipped = [](Window& window) {
        return VirtualScreen::current().hasState(window.winId(), kSkipsTaskBar);
    };
    Window first({.size = {100, 100}}, new QWidget);
    open(first);
    EXPECT_FALSE(isSkipped(first));

    Window::setShownInTaskBar(false);
    Window second({.size = {100, 100}}, new QWidget);
    open(second);
    ASSERT_EVENTUALLY(isSkipped(first) && isSkipped(second));

    Window::setShownInTaskBar(true);
    ASSERT_EVENTUALLY(!isSkipped(first) && !isSkipped(second));
}

TEST(WindowTest, StaysLightUnderADarkTheme)
{
    QApplication::setPalette(QPalette(QColor(50, 50, 50), QColor(30, 30, 30)));
    const Window window({}, new QLabel("Text"));
    EXPECT_EQ(window.content()->palette().color(QPalette::Window), Qt::white);
    EXPECT_EQ(window.content()->palette().color(QPalette::WindowText), Qt::black);
}

} // namespace
} // namespace vantorel::test
