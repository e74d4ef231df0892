#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Window.h"
#include "tests/support/BusPeers.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/Testing.h"

#include <QPushButton>

// Announcements as a screen reader gets them: it hears that a notification appeared, and only then asks
// what it says.

namespace vantorel::test {
namespace {

using testing::ElementsAre;

TEST(AnnouncementBus, AnnouncementsInQuickSuccessionAreEachReadWithTheirOwnWordsOnce)
{
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const AccessibilityBus bus;
    ScreenReader reader;
    QAccessible::isActive();
    ASSERT_EVENTUALLY(reader.application());
    Window window({.title = "Tray"}, new QPushButton("Pause"));
    window.bringToFront();
    ASSERT_EVENTUALLY(reader.window("Tray"));
    reader.clear();

    // Both go before the screen reader can ask about the first.
    accessibility::announce(window.content(), "Preparing to sync…");
    accessibility::announce(window.content(), "Your files are up to date");
    ASSERT_EVENTUALLY(reader.announcements().size() == 2) << reader.lines().join('\n').toStdString();
    settle();
    EXPECT_THAT(reader.announcements(), ElementsAre("Preparing to sync…", "Your files are up to date"));
    // Nothing else carries the words, such as a change of name before the notification appears.
    const auto carrying = std::ranges::count_if(reader.heard(), [](const Heard& heard) {
        const bool isHiding = heard.event == "object:state-changed:showing" && heard.detail1 == 0;
        return heard.role == "notification" && !isHiding;
    });
    EXPECT_EQ(carrying, 2) << reader.lines().join('\n').toStdString();
}

} // namespace
} // namespace vantorel::test
