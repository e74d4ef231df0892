#include "Common/Localization.h"
#include "Platform/desktop/DesktopApplication.h"
#include "Platform/system/Scheduler.h"
#include "notices/OldDriveRunningPublisher.h"
#include "tests/support/Testing.h"
#include "tests/support/Widgets.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

#include <list>

namespace vantorel::test {
namespace {

using testing::Contains;

struct OldDrive : testing::Test {
    OldDrive()
    {
        qputenv("XDG_DATA_DIRS", folder.filePath("system").toUtf8());
        QDir().mkpath(folder.filePath("bin"));
        qputenv("PATH", folder.filePath("bin").toUtf8() + ':' + searchPath);
    }

    ~OldDrive() override
    {
        endAll();
        qputenv("PATH", searchPath);
    }

    void endAll()
    {
        for (QProcess& process : processes) {
            process.kill();
            process.waitForFinished();
        }
        processes.clear();
    }

    void install(const QString& command) const { installAs(OldDriveRunningPublisher::identifier, command); }

    void installAs(const QString& id, const QString& command) const
    {
        writeFile(data + "/applications/" + id + ".desktop",
                  "[Desktop Entry]\nTryExec=sh\nExec=" + command.toUtf8()
                      + "\n\n[Desktop Action other]\nExec=" + folder.filePath("other").toUtf8() + '\n');
    }

    /// A program of its own, so that no other test's process can run it.
    QString program(const QString& path) const
    {
        QDir().mkpath(QFileInfo(folder.filePath(path)).path());
        QFile::copy("/bin/sleep", folder.filePath(path));
        return folder.filePath(path);
    }

    QString script(const QString& name) const
    {
        writeFile(folder.filePath(name), "#!/bin/sh\nsleep 600\n");
        QFile::setPermissions(folder.filePath(name), QFile::ReadOwner | QFile::ExeOwner);
        return folder.filePath(name);
    }

    /// Ignoring a signal is passed on to the program, which lets one stand for a client that will not quit.
    QProcess& start(const QString& program, const QStringList& arguments = {"600"}, bool ignoresQuit = false)
    {
        QProcess& process = processes.emplace_back();
        const QString command = (ignoresQuit ? "trap '' TERM; " : "") + QString(R"(exec "$0" "$@")");
        process.start("/bin/sh", QStringList{"-c", command, program} + arguments);
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(waitFor([&] {
            return QFile::symLinkTarget(QString("/proc/%1/exe").arg(process.processId()))
                   == QFileInfo(QStandardPaths::findExecutable(program)).canonicalFilePath();
        }));
        return process;
    }

    static bool isFound()
    {
        return run(DesktopApplication(OldDriveRunningPublisher::identifier).isRunning());
    }

    QByteArray searchPath = qgetenv("PATH");
    QTemporaryDir folder;
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString launcher = data + "/applications/com.corvalen.tolvane.desktop";
    std::list<QProcess> processes;
};

TEST_F(OldDrive, IsKnownByItsOwnFolderOrItsWholeCommandNeverByAProgramThatOthersUseToo)
{
    // Waiting for a writer that never comes, as a client waits for its work.
    const QString idle = "BEGIN { getline line < \"" + folder.filePath("fifo") + "\" }";
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), S_IRUSR | S_IWUSR), 0);
    writeFile(folder.filePath("main.awk"), idle.toUtf8());
    program("bin/terminal");
    const QString browser = program("Browser/browser");
    installAs("org.example.Browser", '"' + browser + "\" %U");

    struct Case {
        QString launcher;
        QStringList client;
        QStringList decoy;
    };
    const QString client = program("Tolvane/old drive with a long name");
    const Case cases[] = {
        // From its own folder, however it was started.
        {QString(R"(env MODE=tray "%1" --tray %U)").arg(client),
         {client, "599"},
         {program("bystander"), "600"}},
        // Interpreters, terminals and browsers run what they are handed: only the whole command tells.
        {"awk -f " + folder.filePath("main.awk") + " %U",
         {"awk", "-f", folder.filePath("main.awk")},
         {"awk", idle}},
        {"terminal 1d %F", {"terminal", "1d"}, {"terminal", "600"}},
        {'"' + browser + "\" 1d", {browser, "1d"}, {browser, "600"}},
    };
    for (const auto& [command, clientCommand, decoyCommand] : cases) {
        const QProcess& decoy = start(decoyCommand.first(), decoyCommand.mid(1));
        const QProcess& old = start(clientCommand.first(), clientCommand.mid(1));
        QFile::remove(launcher);
        EXPECT_FALSE(isFound()) << command.toStdString();

        install(command);
        EXPECT_TRUE(isFound()) << command.toStdString();
        EXPECT_TRUE(run(DesktopApplication(OldDriveRunningPublisher::identifier).quit()));
        EXPECT_TRUE(waitFor([&] { return old.state() == QProcess::NotRunning; })) << command.toStdString();
        EXPECT_EQ(decoy.state(), QProcess::Running) << command.toStdString();
        endAll();
    }

    // A shell, an interpreter or a program handed a script first could be running anything of the user's.
    start("/bin/sh", {script("script")});
    start("perl", {"-e", "sleep 600"});
    start(program("runner"));
    for (const QString& command :
         QStringList{"sh -c 'sleep 600'", "env perl %U", '"' + script("script") + '"',
                     folder.filePath("runner") + ' ' + script("main")}) {
        install(command);
        EXPECT_FALSE(isFound()) << command.toStdString();
    }
}

TEST_F(OldDrive, IsRemovedOnlyAfterTheConfirmationAndNothingElseIsTouched)
{
    install(program("Tolvane/client"));
    const QProcess& client = start(folder.filePath("Tolvane/client"));
    const QProcess& bystander = start(program("Editor/client2"));
    const QString neighbour = data + "/applications/com.corvalen.tolvane.Editor.desktop";
    writeFile(neighbour, "[Desktop Entry]\nExec=" + folder.filePath("Editor/client2").toUtf8());
    const QString loginItem = QDir::home().filePath(".config/autostart/com.corvalen.tolvane.desktop");
    writeFile(loginItem, "[Desktop Entry]\nExec=" + folder.filePath("Tolvane/client").toUtf8());

    OldDriveRunningPublisher publisher;
    EXPECT_EQ(publisher.state.get(), OldDriveRunning::noRunning);
    ASSERT_EVENTUALLY(publisher.state.get() == OldDriveRunning::running);

    publisher.confirmOldDriveRemoval();
    click(openAlert(), "Cancel");
    EXPECT_TRUE(isFound());
    EXPECT_FALSE(openAlert());

    publisher.confirmOldDriveRemoval();
    click(openAlert(), "OK");
    ASSERT_EVENTUALLY(publisher.state.get() == OldDriveRunning::noRunning);
    EXPECT_THAT(textsOf(openAlert()), Contains(localized("old_exp_delete_success_kx")));
    ASSERT_EVENTUALLY(client.state() == QProcess::NotRunning);
    EXPECT_FALSE(QFile::exists(launcher));
    EXPECT_FALSE(QFile::exists(loginItem));
    EXPECT_EQ(QDir(data + "/Trash/files").entryList(QDir::Files).size(), 2);

    EXPECT_EQ(bystander.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(neighbour));
    EXPECT_TRUE(QFile::exists(folder.filePath("Tolvane/client")));
}

TEST_F(OldDrive, OneThatWillNotQuitIsNotForcedAndKeepsSyncPaused)
{
    install(program("client"));
    const QProcess& client = start(folder.filePath("client"), {"600"}, true);
    OldDriveRunningPublisher publisher;
    ASSERT_EVENTUALLY(publisher.state.get() == OldDriveRunning::running);

    TaskScope removal;
    removal.launch(publisher.removeOldDrive());
    ASSERT_EVENTUALLY(Scheduler::shared().advance(1s), removal.isIdle());
    EXPECT_THAT(textsOf(openAlert()), Contains(localized("old_exp_delete_fail")));
    EXPECT_EQ(publisher.state.get(), OldDriveRunning::running);
    EXPECT_EQ(client.state(), QProcess::Running);
}

} // namespace
} // namespace vantorel::test
