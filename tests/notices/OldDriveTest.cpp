#include "Common/Localization.h"
#include "Platform/desktop/DesktopApplication.h"
#include "Platform/system/Scheduler.h"
#include "notices/OldDriveRunningPublisher.h"
#include "tests/support/Testing.h"
#include "tests/support/Widgets.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <list>

namespace vantorel::test {
namespace {

using testing::Contains;

struct OldDrive : testing::Test {
    OldDrive() { qputenv("XDG_DATA_DIRS", folder.filePath("system").toUtf8()); }

    ~OldDrive() override
    {
        for (QProcess& process : processes) {
            process.kill();
            process.waitForFinished();
        }
    }

    void install(const QString& command) const
    {
        writeFile(launcher, "[Desktop Entry]\nTryExec=sh\nExec=" + command.toUtf8()
                                + "\n\n[Desktop Action other]\nExec=" + folder.filePath("other").toUtf8()
                                + '\n');
    }

    /// A program of its own, so that no other test's process can run it.
    QString program(const QString& name) const
    {
        QFile::copy("/bin/sleep", folder.filePath(name));
        return folder.filePath(name);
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

    QTemporaryDir folder;
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString launcher = data + "/applications/com.corvalen.tolvane.desktop";
    std::list<QProcess> processes;
};

TEST_F(OldDrive, IsKnownOnlyByItsOwnProgramNeverByOneThatRunsOthers)
{
    const QString client = program("old drive with a long name");
    start(program("bystander"));
    start(client, {"599"});
    EXPECT_FALSE(isFound());

    install(QString(R"(env MODE=tray "%1" --tray %U)").arg(client));
    EXPECT_TRUE(isFound());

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
    install(program("client"));
    const QProcess& client = start(folder.filePath("client"));
    const QProcess& bystander = start(program("client2"));
    const QString neighbour = data + "/applications/com.corvalen.tolvane.Editor.desktop";
    writeFile(neighbour, "[Desktop Entry]\nExec=" + folder.filePath("client2").toUtf8());
    const QString loginItem = QDir::home().filePath(".config/autostart/com.corvalen.tolvane.desktop");
    writeFile(loginItem, "[Desktop Entry]\nExec=" + folder.filePath("client").toUtf8());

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
    EXPECT_TRUE(QFile::exists(folder.filePath("client")));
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
