#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Window.h"
#include "tests/support/BusPeers.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/Testing.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// What a screen reader gets: the tree and the events as they go over the accessibility bus, asked and heard
// as a screen reader asks and hears them.

namespace vantorel::test {
namespace {

using testing::Contains;

TEST(AccessibilityBus, AScreenReaderFindsTheWindowItsRolesAndHearsAnAnnouncementOnce)
{
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const AccessibilityBus bus;
    ScreenReader reader;
    // Qt looks for the desktop's accessibility at the first question whether a screen reader is there.
    QAccessible::isActive();
    ASSERT_EVENTUALLY(reader.application());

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
    EXPECT_TRUE(reader.waitToHear("window:activate 0: frame Settings [Settings]"))
        << reader.lines().join('\n').toStdString();

    accessibility::announce(tab, "The information has been copied.");
    ASSERT_EVENTUALLY(reader.announcements().contains("The information has been copied."));
    settle();
    EXPECT_EQ(reader.announcements(), QStringList{"The information has been copied."})
        << reader.lines().join('\n').toStdString();
}

} // namespace
} // namespace vantorel::test
