#include "Platform/desktop/Workspace.h"

#include "Platform/system/Folders.h"
#include "Platform/system/Scheduler.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"
#include "tests/support/UrlRecorder.h"

#include <QDesktopServices>
#include <QDir>

#include <unistd.h>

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
