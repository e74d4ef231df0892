#include "Platform/desktop/Workspace.h"

#include "Platform/system/Folders.h"
#include "Platform/system/Scheduler.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"
#include "tests/support/UrlRecorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QScopeGuard>

#include <unistd.h>

#include <csignal>

namespace vantorel::test {
namespace {

using testing::ElementsAre;

class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;

public Q_SLOTS:
    void ShowItems(const QStringList& items, const QString&) { shown << items; }
};

TEST(WorkspaceTest, OpensWebAddressesAndNothingElse)
{
    const UrlRecorder recorder;
    for (const char* refused : {"", "file:///etc/passwd", "/etc/passwd", "javascript:alert(1)", "ftp://host/",
                                "https:", "http:///path", "--help", "https://bad host/"})
        EXPECT_FALSE(Workspace::openWebAddress(QUrl(refused))) << refused;
    EXPECT_TRUE(Workspace::openWebAddress(QUrl("HTTP://host/")));

    // This one goes the whole way, to the desktop's opener.
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_TRUE(Workspace::openWebAddress(QUrl("https://host/a b?c=%26\"d")));
    ASSERT_EVENTUALLY(recorder.opened().size() == 2);
    EXPECT_THAT(recorder.opened(), ElementsAre("http://host/", "https://host/a%20b?c=%26%22d"));
}

TEST(WorkspaceTest, APrivateAddressReachesTheBrowserOnlyThroughAPageThatIsTheUsersAlone)
{
    Scheduler::shared().freeze();
    const UrlRecorder recorder;
    const QString leftBehind = Folders::runtime() + "/pages/earlier.html";
    writeFile(leftBehind, "code=0ld");
    EXPECT_FALSE(Workspace::openPrivateWebAddress(QUrl("file:///etc/passwd")));

    // This one goes the whole way, to the desktop's opener.
    QDesktopServices::unsetUrlHandler("file");
    const QUrl address("https://auth.test/login?redirectUrl=aGk=&code=c0de%26%22%3C'");
    ASSERT_TRUE(Workspace::openPrivateWebAddress(address));
    ASSERT_EVENTUALLY(recorder.opened().size() == 1);
    EXPECT_EQ(recorder.opened().first(), address.toEncoded());
    EXPECT_FALSE(QFile::exists(leftBehind));

    const QUrl page(recorder.handedOver().value(0));
    ASSERT_TRUE(page.isLocalFile());
    EXPECT_FALSE(page.toString().contains("c0de"));
    constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QFileInfo& file :
         {QFileInfo(page.toLocalFile()), QFileInfo(QFileInfo(page.toLocalFile()).path())}) {
        EXPECT_EQ(file.ownerId(), geteuid());
        EXPECT_EQ(file.permissions() & ~kOwnerOnly & 0x7077, 0) << file.filePath().toStdString();
    }

    Scheduler::shared().advance(119s);
    EXPECT_TRUE(QFile::exists(page.toLocalFile()));
    Scheduler::shared().advance(1s);
    EXPECT_FALSE(QFile::exists(page.toLocalFile()));
}

/// The desktop's opener, told by a file beside it how to answer.
class Opener {
public:
    Opener()
    {
        writeFile(m_folder.filePath("xdg-open"), R"sh(#!/bin/sh
here=${0%/*}
echo $$ > "$here/pid.new" && mv "$here/pid.new" "$here/pid"
case $(cat "$here/answer") in
fail) echo "xdg-open: no method available for opening '$1'" >&2; exit 3 ;;
hang) exec sleep 600 ;;
esac
)sh");
        QFile::setPermissions(m_folder.filePath("xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", m_folder.path().toUtf8() + ':' + m_searchPath);
        Workspace::watchOpener();
    }

    ~Opener() { qputenv("PATH", m_searchPath); }

    void answer(const QByteArray& answer) const
    {
        QFile::remove(m_folder.filePath("pid"));
        writeFile(m_folder.filePath("answer"), answer);
    }

    /// The process of the last opening, once it has begun.
    pid_t started() const
    {
        EXPECT_TRUE(waitFor([&] { return QFile::exists(m_folder.filePath("pid")); }));
        return readFile(m_folder.filePath("pid")).trimmed().toInt();
    }

    /// Returns once the program has heard how the last opening went.
    void awaitEnd() const
    {
        const pid_t process = started();
        EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(QString("/proc/%1").arg(process)); }));
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_searchPath = qgetenv("PATH");
};

TEST(WorkspaceTest, AWebPageThatTheOpenerCannotOpenIsToldOfWhileItsAnswerIsAwaited)
{
    Scheduler::shared().freeze();
    static QStringList warnings;
    const QtMessageHandler earlier = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(earlier); });
    const Opener opener;
    int told = 0;
    const Subscription telling = Workspace::cannotOpenWebAddress().subscribe([&](const QString& reason) {
        ++told;
        warnings << reason;
    });
    const QString file = QDir::homePath() + "/notes.txt";
    writeFile(file, "");

    const std::tuple<const char*, std::function<bool()>, int> cases[] = {
        {"fail", [] { return Workspace::openWebAddress(QUrl("https://host.test/a")); }, 1},
        {"fail", [] { return Workspace::openPrivateWebAddress(QUrl("https://auth.test/?code=c0de")); }, 1},
        {"open", [] { return Workspace::openPrivateWebAddress(QUrl("https://auth.test/?code=c0de")); }, 0},
        // A file is not a page, and the program that failed to show it says so itself.
        {"fail", [&] { return Workspace::openFile(file); }, 0},
    };
    for (const auto& [answer, open, toldOf] : cases) {
        told = 0;
        opener.answer(answer);
        EXPECT_TRUE(open());
        opener.awaitEnd();
        EXPECT_EQ(told, toldOf) << answer;
    }
    EXPECT_EQ(warnings.filter("ended with status 3: xdg-open: no method available for opening 'the address'")
                  .size(),
              3);
    EXPECT_FALSE(warnings.join(' ').contains("c0de") || warnings.join(' ').contains("host.test"));

    // Past a while the opener may be running the browser itself, and how that ends is the browser's business.
    told = 0;
    opener.answer("hang");
    Workspace::openWebAddress(QUrl("https://host.test/b"));
    const pid_t process = opener.started();
    Scheduler::shared().advance(20s);
    kill(process, SIGKILL);
    opener.awaitEnd();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(warnings.size(), 3);
}

TEST(WorkspaceTest, RevealsInTheFileManagerOrElseOpensTheFolder)
{
    const UrlRecorder recorder;
    const QString home = QDir::homePath();
    const QString file = home + "/drive/a #1%.txt";
    writeFile(file, "text");

    Workspace::reveal(file);
    ASSERT_EVENTUALLY(!recorder.opened().isEmpty());

    FileManager manager;
    SessionBus::connectAs("org.freedesktop.FileManager1")
        .registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots);
    Workspace::reveal(file);
    ASSERT_EVENTUALLY(!manager.shown.isEmpty());
    EXPECT_THAT(manager.shown, ElementsAre("file://" + home + "/drive/a%20%231%25.txt"));

    Workspace::reveal(home + "/deleted.txt");
    Workspace::reveal(file + "/beneath a file");
    Workspace::reveal({});
    EXPECT_FALSE(Workspace::openFile(home + "/deleted.txt"));
    EXPECT_THAT(recorder.opened(), ElementsAre("file://" + home + "/drive", "file://" + home));
}

} // namespace
} // namespace vantorel::test

#include "WorkspaceTest.moc"
