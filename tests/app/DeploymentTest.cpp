#include "tests/support/ChildProcess.h"
#include "tests/support/Testing.h"
#include "tests/support/VirtualScreen.h"

#include <QDir>

namespace vantorel::test {
namespace {

using testing::HasSubstr;

struct Case {
    const char* name;
    /// Empty leaves the variable unset.
    QString variable;
    std::vector<std::string> said;
    bool onDisplay = false;
};

TEST(Deployment, WithoutAUsableFileTheProgramSaysWhichAndWhyAndFails)
{
    const QDir home = QDir::home();
    const QString broken = home.filePath("broken.ini");
    writeFile(broken, "[service]\nphase = beta\n");
    qputenv("XDG_CONFIG_DIRS", home.filePath("system").toUtf8());

    for (const Case& deployment : {
             Case{"broken", broken, {"broken.ini", "\"phase\" in [service]"}},
             {"named but absent",
              home.filePath("absent.ini"),
              {"absent.ini", "VANTOREL_DEPLOYMENT", "does not exist"}},
             {"nowhere",
              {},
              {"does not exist", "VANTOREL_DEPLOYMENT",
               home.filePath(".config/vantorel/deployment.ini").toStdString(),
               home.filePath("system/vantorel/deployment.ini").toStdString()}},
             {"broken, on a display", broken, {"broken.ini", "\"phase\" in [service]"}, true},
         }) {
        SCOPED_TRACE(deployment.name);
        if (deployment.variable.isEmpty())
            qunsetenv("VANTOREL_DEPLOYMENT");
        else
            qputenv("VANTOREL_DEPLOYMENT", deployment.variable.toUtf8());
        qputenv("QT_QPA_PLATFORM", deployment.onDisplay ? "xcb" : "offscreen");

        const ChildProcess program({VANTOREL_PROGRAM, {}});
        if (deployment.onDisplay) {
            // Started from the desktop's menu, the user sees nothing else.
            const VirtualScreen& screen = VirtualScreen::current();
            program.await([&] { return screen.windowTitles().contains("Vantorel"); });
            screen.press("Return");
        }
        blockUntil([&] { return !program.isRunning(); }, [&] { return QString("The program goes on"); });
        EXPECT_EQ(program.exitCode(), 1);
        const std::string errors = program.errors().toStdString();
        EXPECT_THAT(errors, HasSubstr("Vantorel cannot start."));
        for (const std::string& part : deployment.said)
            EXPECT_THAT(errors, HasSubstr(part));
        EXPECT_EQ(std::ranges::count(errors, '\n'), 1) << errors;
    }
}

} // namespace
} // namespace vantorel::test
