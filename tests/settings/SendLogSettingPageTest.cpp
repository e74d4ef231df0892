#include "settings/SendLogSettingPage.h"

#include "tests/settings/SettingsFixture.h"

#include <QUuid>
#include <QWindow>

namespace vantorel::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto kRecordSwitch = "IDS_SEND_LOG_REENACT_RECORD";

struct SendLogSettingPageTest : SettingsFixture {
    void open()
    {
        window.reset();
        present(
            new SendLogSettingPage(manager.settingsStorage(), viewModel, app, [this] { window->close(); }));
    }

    /// In a window as the application makes it, which the user may make taller or shorter.
    SendLogSettingPage* openResizable()
    {
        auto* const page = new SendLogSettingPage(manager.settingsStorage(), viewModel, app, [] {});
        window = std::make_unique<Window>(WindowOptions{.isResizable = true}, page);
        window->setMinimumSize(SendLogSettingPage::minimumWindowSize);
        window->setMaximumSize(SendLogSettingPage::maximumWindowSize);
        window->show();
        settle();
        return page;
    }

    /// Whether a debug line reaches the log; the stored flag must agree.
    bool isRecording() const
    {
        const QString line = QUuid::createUuid().toString();
        Logger::debug(LogCategory::general, line);
        const bool isWritten = logText().contains(line);
        EXPECT_EQ(stored().basicSettings.errorLogRecordSetting, isWritten);
        return isWritten;
    }
};

TEST_F(SendLogSettingPageTest, RecordingOutlastsNeitherADayNorTheWindow)
{
    auto& clock = Scheduler::shared();
    clock.freeze();
    int elapsedDays = 0;
    const Subscription dayElapsed =
        SendLogSettingPage::errorLogRecord24hElapsed().subscribe([&] { ++elapsedDays; });
    open();
    clock.advance(23h);
    click("IDS_BTN_TEXT_CANCEL");
    EXPECT_FALSE(isRecording());

    open();
    clock.advance(12h);
    window->showMinimized();
    settle();
    EXPECT_TRUE(isRecording());
    window->bringToFront();
    clock.advance(12h - 1ms);
    EXPECT_TRUE(isRecording());
    clock.advance(1ms);
    EXPECT_EQ(elapsedDays, 1);
    EXPECT_FALSE(isRecording());
    EXPECT_FALSE(button(kRecordSwitch)->isChecked());

    // Whoever says that the day is over ends the recording.
    open();
    SendLogSettingPage::errorLogRecord24hElapsed().send();
    EXPECT_FALSE(isRecording());

    open();
    window.reset();
    EXPECT_FALSE(isRecording());
}

TEST_F(SendLogSettingPageTest, JustSendingShrinksTheWindowAndAsksNothing)
{
    open();
    const QPoint corner = window->pos();
    EXPECT_EQ(window->size(), QSize(500, 500));
    click("IDS_SEND_LOG_JUSTSEND");
    EXPECT_EQ(window->size(), QSize(500, 337));
    EXPECT_EQ(window->pos(), corner);
    EXPECT_FALSE(shows(kRecordSwitch));
    EXPECT_FALSE(isRecording());

    click("IDS_SEND_LOG");
    ASSERT_EVENTUALLY(shows("IDS_SEND_LOG_DONE"));
    click("IDS_BTN_TEXT_ASK");
    click("IDS_SEND_LOG_REENACT");
    EXPECT_EQ(window->height(), 500);
    EXPECT_TRUE(isRecording());
    EXPECT_THAT(takeEvents(), ElementsAre(infoJustSend, infoJustSendLog, logHelpCenter, infoReenact));
}

TEST_F(SendLogSettingPageTest, ANewHeightWaitsUntilTheUserLetsGoOfTheWindow)
{
    // The desktop moves and resizes the window behind the program's back, for the user or of its own accord.
    const std::pair<const char*, std::function<void(QWindow&)>> gestures[]{
        {"move", [](QWindow& handle) { handle.setPosition(handle.position() + QPoint(7, 5)); }},
        {"resize", [](QWindow& handle) { handle.resize(handle.width(), handle.height() + 9); }},
    };
    auto& clock = Scheduler::shared();
    clock.freeze();
    for (const auto& [name, gesture] : gestures) {
        const SendLogSettingPage* const page = openResizable();
        QWindow& handle = *window->windowHandle();
        gesture(handle);
        settle();
        EXPECT_FALSE(page->isUserInteracting()) << name;

        QTest::mousePress(&handle, Qt::LeftButton, {}, {1, 1});
        gesture(handle);
        settle();
        EXPECT_TRUE(page->isUserInteracting()) << name;
        const QRect held = window->geometry();
        button("IDS_SEND_LOG_JUSTSEND")->click();
        clock.advance(1s);
        gesture(handle);
        settle();
        const QRect during = window->geometry();
        EXPECT_EQ(during.height(), held.height() + (name == std::string_view("resize") ? 9 : 0)) << name;
        clock.advance(1s);
        EXPECT_TRUE(page->isUserInteracting()) << name;

        QTest::mouseRelease(&handle, Qt::LeftButton, {}, {1, 1});
        clock.advance(400ms);
        settle();
        EXPECT_FALSE(page->isUserInteracting()) << name;
        EXPECT_EQ(window->geometry(), QRect(during.topLeft(), QSize(500, 337))) << name;

        // Its own change of height is not taken for the user's.
        click("IDS_SEND_LOG_REENACT");
        EXPECT_EQ(window->height(), 500) << name;
        EXPECT_FALSE(page->isUserInteracting()) << name;
    }
}

TEST_F(SendLogSettingPageTest, OnlyTheWindowThatHoldsThePageIsWatched)
{
    QWidget first;
    QWidget second;
    auto* const page = new SendLogSettingPage(manager.settingsStorage(), viewModel, app, [] {});
    page->setParent(&first);
    first.show();
    second.show();
    settle();
    const auto userMoves = [page](QWidget& host) {
        QWindow* const handle = host.windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, {1, 1});
        handle->setPosition(handle->position() + QPoint(3, 3));
        settle();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, {1, 1});
        return page->isUserInteracting();
    };
    EXPECT_FALSE(userMoves(second));
    EXPECT_TRUE(userMoves(first));

    page->setParent(&second);
    page->show();
    EXPECT_FALSE(page->isUserInteracting());
    EXPECT_FALSE(userMoves(first));
    EXPECT_TRUE(userMoves(second));
}

TEST_F(SendLogSettingPageTest, ARecordingIsSentWithConsentAndThenStops)
{
    open();
    click(kRecordSwitch);
    click("IDS_SEND_LOG");
    EXPECT_TRUE(shows("ALERT_LOG_PRIVATE_OFF"));
    click("IDS_BTN_TEXT_CONFIRM");

    click(kRecordSwitch);
    click("IDS_SEND_LOG");
    click("IDS_BTN_TEXT_CANCEL");
    EXPECT_EQ(viewModel.sendLogState->kind, SendState::idle);

    server.hold();
    click("IDS_SEND_LOG");
    click("IDS_BTN_TEXT_SEND");
    click("IDS_BTN_TEXT_CANCEL");
    EXPECT_TRUE(shows("ALERT_LOG_SEND_ONGOING"));
    server.release();
    ASSERT_EVENTUALLY(shows("IDS_SEND_LOG_DONE"));
    EXPECT_FALSE(shows("ALERT_LOG_SEND_ONGOING"));
    EXPECT_FALSE(isRecording());
    EXPECT_THAT(takeEvents(), ElementsAre(reproduceStopRecord, reproduceStartRecord, reproduceSendRecord));

    window->close();
    EXPECT_EQ(viewModel.sendLogState->kind, SendState::idle);
}

TEST_F(SendLogSettingPageTest, EachFailureIsShownAndKeepsTheRecording)
{
    server.answer("PUT", kUploads, {.status = 500});
    open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        click("IDS_SEND_LOG");
        click("IDS_BTN_TEXT_SEND");
        ASSERT_EVENTUALLY(shows("IDS_SEND_LOG_FAIL_SUB"));
        click("IDS_BTN_TEXT_CONFIRM");
    }
    EXPECT_TRUE(isRecording());

    viewModel.isLoggedIn.set(false);
    click("IDS_SEND_LOG");
    EXPECT_TRUE(shows("IDS_SEND_LOG_FAIL_LOGOUT"));
    EXPECT_EQ(server.requests(kUploads).size(), 2);
    EXPECT_THAT(app.events, IsEmpty());
}

} // namespace
} // namespace vantorel::test
