#include "notices/OldDriveRunningPublisher.h"
#include "tests/app/AppTest.h"
#include "tests/support/VirtualScreen.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

namespace vantorel::test {
namespace {

/// The service's former client runs when the application starts, and the removal prompt is up.
class OlderClient : public AppTest {
protected:
    void SetUp() override
    {
        // A program of its own, so that no other process of this user can pass for the client.
        ASSERT_TRUE(QFile::copy("/usr/bin/sleep", program));
        writeFile(launcher, "[Desktop Entry]\nType=Application\nExec=" + program.toUtf8() + " 1d\n");
        client.start(program, {"1d"});
        ASSERT_TRUE(client.waitForStarted());
        AppTest::SetUp();
        await("the removal prompt",
              [] { return textsOf(openAlert()).contains(localized("alert_old_exp_delete")); });
    }

    void TearDown() override
    {
        client.kill();
        client.waitForFinished();
        AppTest::TearDown();
    }

    static void answerPrompt(const char* button)
    {
        ASSERT_THAT(textsOf(openAlert()), Contains(localized("alert_old_exp_delete")));
        click(openAlert(), localized(button));
    }

    /// Signs in, and drops a file, which the extension reports and holds back.
    void signInAndDropFile()
    {
        signIn();
        dropFile("a.txt");
        await("the paused file", [this] { return rows().size() == 1 && status() == Status::pause; });
    }

    /// Whether the extension has been asked for no sync since the sign-in, and holds the file back.
    bool isSyncHeld()
    {
        settle();
        return run(app().isPausing()) && status() == Status::pause && !isUploaded("a.txt")
               && !hasLogged("Should reload context menu");
    }

    void restrictAccess()
    {
        sandbox.run({"restrict"});
        run(AccessRestrictionManager::shared().evaluateAccessRestriction());
        await("the restriction", [this] { return status() == Status::pauseConditionalAccess; });
    }

    /// Lifts the restriction, and returns when the application has taken that in.
    void liftRestriction()
    {
        sandbox.run({"unrestrict"});
        click(windows().commonErrorWindow.window(), localized("exp_conditional_access_re"));
        await("the access", [this] { return !windows().commonErrorWindow.window(); });
    }

    QStringList trash() const { return QDir(data + "/Trash/files").entryList(QDir::Files); }

    QTemporaryDir folder;
    QString program = folder.filePath("tolvane");
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString launcher = data + "/applications/" + OldDriveRunningPublisher::identifier + ".desktop";
    QProcess client;
};

TEST_F(OlderClient, SyncWaitsForItsRemovalWhichTouchesNothingElse)
{
    const QString neighbour =
        data + "/applications/" + OldDriveRunningPublisher::identifier + ".Editor.desktop";
    writeFile(neighbour, "[Desktop Entry]\nType=Application\nExec=" + program.toUtf8() + '\n');
    // Behind the prompt, as a remembered login would be.
    signInAndDropFile();
    EXPECT_TRUE(isSyncHeld());

    answerPrompt("alert_confirm");
    awaitSynced("a.txt");
    EXPECT_THAT(textsOf(openAlert()), Contains(localized("old_exp_delete_success_kx")));
    ASSERT_EVENTUALLY(client.state() == QProcess::NotRunning);
    EXPECT_EQ(trash(), QStringList{QFileInfo(launcher).fileName()});
    EXPECT_TRUE(QFile::exists(neighbour) && QFile::exists(program));
}

/// Whether the application has read a press of the key.
class KeyWatch : public QObject {
public:
    explicit KeyWatch(int key)
        : m_key(key)
    {
        qApp->installEventFilter(this);
    }

    bool hasSeen() const { return m_hasSeen; }

private:
    bool eventFilter(QObject* /*object*/, QEvent* event) override
    {
        m_hasSeen |= event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key;
        return false;
    }

    int m_key;
    bool m_hasSeen = false;
};

TEST_F(OlderClient, KeysTypedForAnotherWindowCannotAnswerThePrompt)
{
    const VirtualScreen& screen = VirtualScreen::current();
    const auto hasKeyboard = [&](QWidget* window) {
        return screen.isActiveWindowFocused() && screen.activeWindow() == window->winId();
    };
    answerPrompt("alert_cancel");
    auto* password = signInWindow()->findChildren<QLineEdit*>().at(1);
    screen.click(password->mapToGlobal(password->rect().center()));
    await("the password field", [&] { return hasKeyboard(signInWindow()) && password->hasFocus(); });
    screen.type("pass");
    await("the typing", [&] { return password->text() == "pass"; });

    // It comes up in the middle of the password.
    OldDriveRunningPublisher::shared().confirmOldDriveRemoval();
    await("the prompt with the keyboard", [&] { return openAlert() && hasKeyboard(openAlert()); });
    screen.type("word");
    for (const char* key : {"Return", "KP_Enter", "space"})
        screen.press(key);
    // Keys are read in order: once the last is, those before it have been.
    const KeyWatch last(Qt::Key_F12);
    screen.press("F12");
    await("the keys", [&] { return last.hasSeen(); });
    EXPECT_THAT(textsOf(openAlert()), Contains(localized("alert_old_exp_delete")));
    EXPECT_EQ(password->text(), "pass");

    screen.press("Escape");
    await("the prompt to go", [] { return !openAlert(); });
    EXPECT_EQ(client.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(launcher));
}

TEST_F(OlderClient, CancellingKeepsSyncPausedEvenWhenARestrictionLifts)
{
    answerPrompt("alert_cancel");
    EXPECT_FALSE(openAlert());
    signInAndDropFile();
    EXPECT_TRUE(isSyncHeld());

    restrictAccess();
    liftRestriction();
    EXPECT_TRUE(isSyncHeld());
    EXPECT_EQ(client.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(launcher));
    EXPECT_THAT(trash(), IsEmpty());
}

TEST_F(OlderClient, ItsRemovalDuringARestrictionLeavesTheResumeToTheRestriction)
{
    signInAndDropFile();
    restrictAccess();
    answerPrompt("alert_confirm");
    await("the removal",
          [] { return textsOf(openAlert()).contains(localized("old_exp_delete_success_kx")); });
    EXPECT_TRUE(run(app().isPausing()));
    EXPECT_EQ(status(), Status::pauseConditionalAccess);
    EXPECT_FALSE(hasLogged("Should reload context menu"));

    click(openAlert(), localized("alert_confirm"));
    liftRestriction();
    awaitSynced("a.txt");
}

} // namespace
} // namespace vantorel::test
