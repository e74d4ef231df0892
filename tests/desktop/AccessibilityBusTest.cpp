#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Window.h"
#include "tests/support/ScreenReading.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// What a screen reader gets: the tree and the events as they go over the accessibility bus, asked and heard
// as a screen reader asks and hears them.

namespace vantorel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

using OnTheBus = ScreenReading;

TEST_F(OnTheBus, AScreenReaderFindsTheWindowItsRolesAndHearsAnAnnouncementOnce)
{
    auto* content = new QWidget;
    auto* title = new QLabel("Sending logs");
    accessibility::setRole(title, QAccessible::Heading);
    auto* tab = new QPushButton("Failed");
    tab->setCheckable(true);
    accessibility::setRole(tab, QAccessible::PageTab);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(title);
    layout->addWidget(tab);
    Window window({.title = "Settings"}, content);
    window.bringToFront();
    ASSERT_EVENTUALLY(window.isActiveWindow());

    ASSERT_EVENTUALLY(reader.window("Settings"));
    const QStringList tree = reader.walk(*reader.window("Settings"));
    EXPECT_EQ(tree.value(0), "frame: Settings") << tree.join('\n').toStdString();
    EXPECT_THAT(tree, Contains("heading: Sending logs")) << tree.join('\n').toStdString();
    EXPECT_THAT(tree, Contains("page tab: Failed")) << tree.join('\n').toStdString();

    // A window says its name as it comes to the front.
    EXPECT_TRUE(reader.waitToHear("window:activate 0: frame Settings [Settings]")) << said();

    accessibility::announce(tab, "The information has been copied.");
    ASSERT_EVENTUALLY(reader.announcements().contains("The information has been copied."));
    settle();
    EXPECT_EQ(reader.announcements(), QStringList{"The information has been copied."}) << said();
}

// A screen reader hears that a notification appeared, and only then asks what it says.
TEST_F(OnTheBus, AnnouncementsInQuickSuccessionAreEachReadWithTheirOwnWordsOnce)
{
    Window window({.title = "Tray"}, new QPushButton("Pause"));
    window.bringToFront();
    ASSERT_EVENTUALLY(reader.window("Tray"));
    reader.clear();

    // Both go before the screen reader can ask about the first.
    accessibility::announce(window.content(), "Preparing to sync…");
    accessibility::announce(window.content(), "Your files are up to date");
    ASSERT_EVENTUALLY(reader.announcements().size() == 2) << said();
    settle();
    EXPECT_THAT(reader.announcements(), ElementsAre("Preparing to sync…", "Your files are up to date"));
    // Nothing else carries the words, such as a change of name before the notification appears.
    const auto carrying = std::ranges::count_if(reader.heard(), [](const Heard& heard) {
        const bool isHiding = heard.event == "object:state-changed:showing" && heard.detail1 == 0;
        return heard.role == "notification" && !isHiding;
    });
    EXPECT_EQ(carrying, 2) << said();
}

} // namespace
} // namespace vantorel::test
