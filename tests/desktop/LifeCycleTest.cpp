#include "Platform/desktop/SingleInstance.h"
#include "Platform/system/Error.h"
#include "tests/support/Testing.h"
#include "tests/support/VirtualScreen.h"

#include <QCoreApplication>

namespace vantorel::test {
namespace {

ChildProcess launch(const QStringList& arguments = {})
{
    return ChildProcess({QCoreApplication::applicationDirPath() + "/desktop_resident", arguments});
}

TEST(LifeCycle, ASecondLaunchReopensTheFirstButAnotherInstanceRunsBesideIt)
{
    const ChildProcess first = launch();
    ASSERT_EVENTUALLY(first.output() == "started ");

    const ChildProcess second = launch();
    ASSERT_EVENTUALLY(second.exitCode() == 0);
    EXPECT_EQ(second.output(), "");
    ASSERT_EVENTUALLY(first.output() == "started reopened ");

    qputenv("VANTOREL_HOME", qgetenv("HOME") + "/other");
    const ChildProcess other = launch();
    ASSERT_EVENTUALLY(other.output() == "started ");
}

TEST(LifeCycle, SignalsQuitCleanlyAndACrashLeavesNothingInTheWay)
{
    for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
        ChildProcess program = launch();
        ASSERT_EVENTUALLY(program.output() == "started ");
        program.send(signal);
        ASSERT_EVENTUALLY(!program.isRunning());
        if (signal != SIGKILL) {
            EXPECT_EQ(program.exitCode(), 0) << program.errors().toStdString();
            EXPECT_EQ(program.output(), "started ended ");
        }
    }
}

TEST(LifeCycle, TheRelaunchedProgramStartsOnlyAfterTheOldOneHasEnded)
{
    const ChildProcess program = launch({"relaunch"});
    ASSERT_EVENTUALLY(program.output() == "started ");
    const ChildProcess trigger = launch();
    ASSERT_EVENTUALLY(program.output().count(' ') == 4);
    EXPECT_EQ(program.output(), "started reopened ended started ");

    EXPECT_THROW(relaunch("/no/such program"), Error);
}

TEST(LifeCycle, WorksWithoutABus)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    const Panel panel;
    const ChildProcess program = launch({"keyring"});
    ASSERT_EVENTUALLY(program.output() == "started no-keyring ");
    ASSERT_EVENTUALLY(VirtualScreen::current().dockedIcon().isValid());

    const ChildProcess second = launch();
    ASSERT_EVENTUALLY(program.output().endsWith("reopened "));
}

} // namespace
} // namespace vantorel::test
