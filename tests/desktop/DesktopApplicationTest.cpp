#include "Platform/desktop/DesktopApplication.h"

#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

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

} // namespace
} // namespace vantorel::test
