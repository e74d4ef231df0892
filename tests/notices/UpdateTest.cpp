#include "Common/CommonNotice.h"
#include "Common/Deployment.h"
#include "Common/Localization.h"
#include "Parlowe/NoticeEnv.h"
#include "Parlowe/NoticeManager.h"
#include "Parlowe/UpdatePackage.h"
#include "Platform/system/Folders.h"
#include "notices/InstallProgressView.h"
#include "notices/Installer.h"
#include "tests/notices/NoticeFixture.h"
#include "tests/support/Widgets.h"

#include <QCryptographicHash>
#include <QDirIterator>

namespace vantorel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

struct Update : NoticeFixture {
    Update()
    {
        notice.update->size = package.size();
        notice.update->sha256 =
            QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex().toUpper();
        server.answer("GET", "/package", {.body = package});
        Deployment deployment = Deployment::current();
        deployment.administratorTool = tools.filePath("pkexec");
        Deployment::setCurrent(deployment);
        makePkexec("exit 0");

        // One that the user's search path finds first is never the one asked.
        writeFile(searched.filePath("pkexec"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/asked\"\n");
        QFile::setPermissions(searched.filePath("pkexec"), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", searched.path().toUtf8() + ':' + qgetenv("PATH"));
        qputenv("BASH_ENV", QDir::home().filePath(".bashrc").toUtf8());
    }

    /// A pkexec that records its arguments, its search path, the package and the mode of its folder, and
    /// installs nothing.
    void makePkexec(const QByteArray& ending) const
    {
        writeFile(tools.filePath("pkexec"), R"sh(#!/bin/sh
cd "$(dirname "$0")"
for package; do printf '%s\n' "$package" >> arguments; done
env > environment
cp "$package" package
stat -c %a "$(dirname "$package")" > mode
)sh" + ending);
        QFile::setPermissions(tools.filePath("pkexec"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QStringList arguments() const
    {
        return QString(readFile(tools.filePath("arguments"))).split('\n', Qt::SkipEmptyParts);
    }

    static bool isAnyFileLeft()
    {
        return QDirIterator(Folders::cache(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories)
            .hasNext();
    }

    void expectOneAlert(const QString& key)
    {
        EXPECT_THAT(take(2), ElementsAre("open", "close"));
        ASSERT_TRUE(openAlert());
        EXPECT_THAT(textsOf(openAlert()), Contains(localized(key)));
        click(openAlert(), "OK");
        settle();
        EXPECT_FALSE(openAlert());
        EXPECT_FALSE(isAnyFileLeft());
    }

    QTemporaryDir tools;
    QTemporaryDir searched;
    QByteArray package = QByteArray(300'000, 'p');
    NoticeItem notice = release("90");
};

TEST_F(Update, InstallsTheVerifiedPackageOnceFromAPrivateFolder)
{
    writeFile(Folders::cache() + "/updates/crashed/vantorel.deb", "left behind");
    viewModel.update(notice);
    viewModel.update(notice);

    EXPECT_THAT(take(4), ElementsAre("open", "open", "close", "installed"));
    // The program that the relaunch starts hears of it, once.
    EXPECT_TRUE(NoticeViewModel::takeUpdateInstalled());
    EXPECT_FALSE(NoticeViewModel::takeUpdateInstalled());
    EXPECT_THAT(arguments(),
                ElementsAre("--disable-internal-agent", "/usr/bin/apt-get", "install", "--yes", testing::_));
    EXPECT_TRUE(readFile(tools.filePath("package")) == package);
    EXPECT_EQ(readFile(tools.filePath("mode")), "700\n");
    EXPECT_FALSE(QFile::exists(searched.filePath("asked")));
    EXPECT_TRUE(readFile(tools.filePath("environment")).contains("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"));
    EXPECT_FALSE(readFile(tools.filePath("environment")).contains("BASH_ENV"));
    EXPECT_FALSE(openAlert());
    EXPECT_FALSE(isAnyFileLeft());
}

TEST_F(Update, ABadDownloadSaysSoInstallsNothingAndLeavesNoFile)
{
    using enum TestServer::Answer::Ending;
    struct Case {
        const char* name;
        TestServer::Answer answer;
        const char* message;
        QString url = "/package";
    };
    const std::vector<Case> cases{
        {"missing", {.status = 404, .body = package}, "update_failed_download"},
        {"broken", {.body = package.left(1000), .ending = cutOff}, "update_failed_download"},
        {"short", {.body = package.left(1000)}, "update_failed_verification"},
        {"altered", {.body = 'q' + package.mid(1)}, "update_failed_verification"},
        {"endless", {.body = package, .copies = 1'000'000}, "update_failed_verification"},
        {"not https",
         {.body = package},
         "update_failed_verification",
         "http://" + server.host() + "/package"},
        {"leaves https",
         {.status = 302, .headers = {{"Location", "http://localhost:1/"}}},
         "update_failed_download"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        server.answer("GET", "/package", each.answer);
        notice.update->url = each.url;
        viewModel.update(notice);
        expectOneAlert(each.message);
        EXPECT_TRUE(arguments().isEmpty());
    }
}

TEST_F(Update, AHostThatIsNotTrustedIsNotAsked)
{
    Deployment deployment = Deployment::current();
    deployment.extraCa.clear();
    Deployment::setCurrent(deployment);

    viewModel.update(notice);
    expectOneAlert("update_failed_download");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Update, ARefusalIsReportedOnceAndOnlyAForcedPromptComesBack)
{
    makePkexec("echo Request dismissed >&2; exit 126");
    viewModel.update(notice);
    expectOneAlert("update_failed_install");
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(logText().contains("VBInstaller: install package failed: exit code 126: Request dismissed"));

    CommonNotice::isForceUpdate().set(true);
    viewModel.update(notice);
    expectOneAlert("update_failed_install");
    EXPECT_THAT(take(1), ElementsAre("forced 90"));
    EXPECT_FALSE(NoticeViewModel::takeUpdateInstalled());

    makePkexec("exit 0");
    viewModel.update(notice);
    EXPECT_THAT(take(3), ElementsAre("open", "close", "installed"));
}

TEST_F(Update, ProgressIsShownAndAStalledDownloadEnds)
{
    server.answer("GET", "/package",
                  {.body = package.left(150'000), .ending = TestServer::Answer::Ending::stalled});
    InstallProgressView view(viewModel);
    view.show();
    viewModel.update(notice);
    ASSERT_EVENTUALLY(textsOf(&view).contains("50%"));

    Scheduler::shared().advance(30s);
    expectOneAlert("update_failed_download");
}

TEST_F(Update, QuittingLeavesNoPackageBehind)
{
    const UpdatePackage downloaded = run(UpdatePackage::download(*notice.update, [](qint64) {}));
    EXPECT_TRUE(isAnyFileLeft());
    NoticeManager::shared().clientAppWillTerminate();
    EXPECT_FALSE(isAnyFileLeft());
}

TEST_F(Update, OnlyTheNoticeHostIsSentTheCookies)
{
    signIn("ann");
    const auto hasCookies = [](const QString& url) {
        return NoticeEnv::shared().request(QUrl(url)).headers.value("Cookie").has_value();
    };
    EXPECT_TRUE(hasCookies("/package"));
    EXPECT_TRUE(hasCookies(server.url("/package")));
    for (const QString& url : QStringList{"https://example.org/p", "//example.org/p", "https://localhost:1/p",
                                          "https://" + server.host() + "@example.org/p"})
        EXPECT_FALSE(hasCookies(url)) << url.toStdString();
}

TEST_F(Update, TheInstallerTakesAnyPathAsOneArgumentAndFailsWithoutPkexec)
{
    const QString path = tools.filePath(R"x(a b"; touch 'x' $(touch y) \.deb)x");
    writeFile(path, "content");
    // More output than a pipe holds.
    makePkexec("head -c 1000000 /dev/zero");
    EXPECT_TRUE(run(Installer::installPackage(path)));
    EXPECT_EQ(arguments().mid(4), QStringList{path});

    QFile::remove(tools.filePath("pkexec"));
    EXPECT_FALSE(run(Installer::installPackage(path)));
}

} // namespace
} // namespace vantorel::test
