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
    OldDrive()
    {
        qputenv("XDG_DATA_DIRS", folder.filePath("system").toUtf8());
        // A program of its own, so that no other test's process can run the same command.
        QFile::copy("/bin/sh", shell);
    }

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
                                + "\n\n[Desktop Action other]\nExec=" + shell.toUtf8() + '\n');
    }

    QString script(const QString& name, const QByteArray& start = {}) const
    {
        writeFile(folder.filePath(name), "#!/bin/sh\n" + start + "\necho up; read never\n");
        QFile::setPermissions(folder.filePath(name), QFile::ReadOwner | QFile::ExeOwner);
        return folder.filePath(name);
    }

    QProcess& start(const QString& program, const QStringList& arguments = {})
    {
        QProcess& process = processes.emplace_back();
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForReadyRead());
        return process;
    }

    static bool isFound()
    {
        return run(DesktopApplication(OldDriveRunningPublisher::identifier).isRunning());
    }

    QTemporaryDir folder;
    QString shell = folder.filePath("interpreter");
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString launcher = data + "/applications/com.corvalen.tolvane.desktop";
    std::list<QProcess> processes;
};

TEST_F(OldDrive, IsKnownOnlyByTheWholeCommandOfItsLauncher)
{
    const QString client = script("old drive with a long name");
    start(shell, {script("bystander")});
    start(shell, {client});
    EXPECT_FALSE(isFound());

    install(QString(R"(env MODE=tray "%1" --tray %U)").arg(client));
    start(client, {"--help"});
    EXPECT_FALSE(isFound());
    start(client, {"--tray", "a file"});
    EXPECT_TRUE(isFound());

    // A program that merely has the script open is not the application.
    install('"' + script("opened") + '"');
    start(shell, {folder.filePath("opened")});
    EXPECT_FALSE(isFound());

    install(shell + ' ' + script("main"));
    EXPECT_FALSE(isFound());
    start(shell, {folder.filePath("main")});
    EXPECT_TRUE(isFound());
}

TEST_F(OldDrive, IsRemovedOnlyAfterTheConfirmationAndNothingElseIsTouched)
{
    install(script("client"));
    const QProcess& client = start(folder.filePath("client"));
    const QProcess& bystander = start(script("client2"));
    const QString neighbour = data + "/applications/com.corvalen.tolvane.Editor.desktop";
    writeFile(neighbour, "[Desktop Entry]\nExec=" + folder.filePath("client2").toUtf8());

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
    EXPECT_EQ(QDir(data + "/Trash/files").entryList(QDir::Files),
              QStringList{"com.corvalen.tolvane.desktop"});

    EXPECT_EQ(bystander.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(neighbour));
    EXPECT_TRUE(QFile::exists(folder.filePath("client")));
}

TEST_F(OldDrive, OneThatWillNotQuitIsNotForcedAndKeepsSyncPaused)
{
    install(script("client", "trap '' TERM"));
    const QProcess& client = start(folder.filePath("client"));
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
