#include "Common/Localization.h"
#include "tests/support/RunningProgram.h"

namespace vantorel::test {
namespace {

// No notification daemon runs on the test's bus, so each notice that the program would show goes nowhere.
TEST(WithoutNotifications, SignInSyncPushAndSignOutAllStillWork)
{
    RunningProgram program;
    program.launch();
    program.signIn();

    const QString staged = program.sandbox.layout().file("staged");
    writeFile(staged, "draft");
    QFile::rename(staged, program.sandbox.driveFolder() + "/a.txt");
    program.await("the upload", [&] { return QFile::exists(program.sandbox.uploads() + "/a.txt"); });
    program.awaitIcon("tray_sync_completion");

    // Each notice that finds no daemon leaves a warning: the sign-in's two, then the push's.
    const auto unshown = [&] { return program.log().count("No notifications can be shown"); };
    program.await("the sign-in's notice", [&] { return unshown() == 2; });
    program.sandbox.run({"push", "unlock", "a.txt"});
    program.await("the push", [&] { return unshown() == 3; });

    program.choose(localized("ID_TRAY_LOGOUT_PLUMWICK"));
    program.awaitIcon("tray_logout");
    program.await("the end of the push channel", [&] { return !program.sandbox.isPushConnected(); });
}

} // namespace
} // namespace vantorel::test
