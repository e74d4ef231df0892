#include "Platform/desktop/DesktopApplication.h"

#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

#include <QDir>

namespace vantorel::test {
namespace {

TEST(DesktopApplication, OneWithoutALauncherIsFoundAndQuitByItsNameOnTheBus)
{
    const DesktopApplication application("org.freedesktop.secrets");
    EXPECT_FALSE(run(application.isRunning()));

    const Keyring owner;
    EXPECT_TRUE(run(application.isRunning()));
    EXPECT_TRUE(run(application.quit()));
    ASSERT_EVENTUALLY(!run(application.isRunning()));
}

void writeEntry(const QString& path, const QString& command)
{
    writeFile(path, ("[Desktop Entry]\nType=Application\nName=Older\nExec=" + command + "\n").toUtf8());
}

TEST(DesktopApplication, ALoginItemOfTheSystemIsHiddenForTheUser)
{
    const QString system = QDir::home().filePath("system");
    qputenv("XDG_CONFIG_DIRS", system.toUtf8());
    writeEntry(system + "/autostart/org.example.Older.desktop", "/opt/older/bin/older-drive");

    const DesktopApplication older("org.example.Older");
    EXPECT_TRUE(run(older.moveLaunchersToTrash()));
    EXPECT_TRUE(QFile::exists(system + "/autostart/org.example.Older.desktop"));
    EXPECT_TRUE(readFile(QDir::home().filePath(".config/autostart/org.example.Older.desktop"))
                    .contains("\nHidden=true\n"));
}

} // namespace
} // namespace vantorel::test
