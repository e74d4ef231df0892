#include "Common/Deployment.h"
#include "Platform/desktop/Workspace.h"
#include "Platform/http/HttpSession.h"
#include "Platform/system/Folders.h"
#include "tests/app/AppTest.h"

namespace vantorel::test {
namespace {

/// A figure from a "Name: value" line of one of this process's files in /proc.
qint64 procFigure(const QString& file, const QByteArray& name)
{
    for (const QByteArray& line : readFile("/proc/self/" + file).split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).simplified().split(' ').first().toLongLong();
    }
    throw std::runtime_error("No " + name.toStdString() + " in " + file.toStdString());
}

/// Peak resident memory, in KiB, since `resetPeakMemory`.
qint64 peakMemory()
{
    return procFigure("status", "VmHWM");
}

void resetPeakMemory()
{
    QFile control("/proc/self/clear_refs");
    ASSERT_TRUE(control.open(QIODevice::WriteOnly) && control.write("5") == 1);
}

/// All that this process has read from files and sockets.
qint64 bytesRead()
{
    return procFigure("io", "rchar");
}

class Sync : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        signIn();
    }
};

TEST_F(Sync, PausesAndResumes)
{
    beginHeldSync({"a.txt", "b.txt"});
    choose(PopoverAction::pauseResumeToggle);
    ASSERT_EVENTUALLY(status() == Status::pause && wasCounted("pausesync"));
    sandbox.run({"release"});
    dropFile("c.txt");
    ASSERT_EVENTUALLY(rows().size() == 3);
    EXPECT_FALSE(isUploaded("c.txt"));

    choose(PopoverAction::pauseResumeToggle);
    awaitSynced("c.txt");
}

TEST_F(Sync, AClickOnTheStatusBarIsCountedOnceWhateverTheStatusHasBecome)
{
    const auto timesCounted = [this](const QString& action) {
        return std::ranges::count_if(sandbox.requests(), [&](const auto& request) {
            return request.path.endsWith("/event") && request.body.contains("\"action\":\"" + action + '"');
        });
    };
    beginHeldSync({"a.txt"});
    app().pause();
    ASSERT_EVENTUALLY(status() == Status::pause);
    delegate->showPopover();
    const QString resume = localized("SYSTRAY_STATUS_PROGRESS_BT");
    ASSERT_EVENTUALLY(findButton(windows().popover.get(), resume));

    // The status moves on before the bar is drawn again, and the click restarts the sync.
    app().syncViewModel.updateStatus({Status::failed});
    click(windows().popover.get(), resume);
    ASSERT_EVENTUALLY(wasCounted("restartsync"));
    // A second count would have left with the first, before this later click.
    choose(PopoverAction::openSettings);
    ASSERT_EVENTUALLY(wasCounted("settings"));
    EXPECT_EQ(timesCounted("restartsync"), 1);
}

TEST_F(Sync, AResumeThatFailsLeavesItPaused)
{
    app().pause();
    sandbox.run({"kill", "extension"});
    ASSERT_EVENTUALLY(status() == Status::networkOff);
    app().resume();
    EXPECT_TRUE(run(app().isPausing()));
}

TEST_F(Sync, FailedItemsAreRetriedFromAWindowThatReopensAsItWasLeft)
{
    sandbox.run({"fail-uploads", "on"});
    dropFile("a.txt");
    ASSERT_EVENTUALLY(status() == Status::failed);

    sandbox.run({"fail-uploads", "off"});
    app().syncViewModel.openFailConflict.send();
    QWidget* window = windows().failConflictWindow.window();
    click(window, localized("list_fail_crash_crashtab"));
    window->close();
    app().syncViewModel.openFailConflict.send();
    ASSERT_EQ(windows().failConflictWindow.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(findButton(window, localized("list_fail_crash_sync_retry")));

    click(window, localized("list_fail_crash_failtab"));
    click(window, localized("list_fail_crash_sync_retry"));
    awaitSynced("a.txt");
}

TEST_F(Sync, GoesOnAfterTheExtensionWasKilled)
{
    beginHeldSync({"a.txt", "b.txt"});
    sandbox.run({"kill", "extension"});
    ASSERT_EVENTUALLY(status() == Status::networkOff);

    sandbox.run({"release"});
    sandbox.run({"start", "extension"});
    awaitSynced("b.txt");
    EXPECT_EQ(rows().size(), 2);
    ASSERT_EVENTUALLY(sandbox.isPushConnected());
}

TEST_F(Sync, TellsOfWhatFailedWhileTheServiceWasDown)
{
    beginHeldSync({"a.txt", "b.txt"});
    sandbox.run({"kill", "service"});
    ASSERT_EVENTUALLY(status() == Status::failed);

    sandbox.run({"start", "service"});
    sandbox.run({"release"});
    app().syncViewModel.retry.send();
    awaitSynced("b.txt");
    EXPECT_EQ(readFile(sandbox.driveFolder() + "/a.txt"), "a.txt");
}

TEST_F(Sync, TheTraysButtonsOpenTheFolderAndSignedInPages)
{
    app().syncViewModel.openFinder.send();
    ASSERT_EVENTUALLY(wasOpened("file://" + Folders::home()));
    app().syncViewModel.openTrash.send();
    ASSERT_EVENTUALLY(wasOpened("/drive/web/trash") && wasOpened("&code="));

    // The code reaches the browser through a file of the user's, and still signs it in. Outside browsers
    // the name of the transfer host does not resolve, so the visitor asks the service itself.
    EXPECT_FALSE(browser.handedOver().join(' ').contains("code="));
    QUrl page(browser.opened().filter("&code=").first());
    page.setAuthority(Deployment::current().domains["dalvenor"].auth);
    const HttpSession visitor{.extraCa = Deployment::current().extraCa,
                              .cookieStorage = std::make_shared<CookieStorage>()};
    EXPECT_THAT(run(visitor.send({.url = page})).data.toStdString(),
                testing::HasSubstr(sandbox.account().name.toStdString()));
    choose(PopoverAction::openHelp);
    ASSERT_EVENTUALLY(wasOpened("/help?lang=en"));
}

TEST_F(Sync, APageThatNoBrowserCanOpenIsToldOfInTheUsersLanguage)
{
    const QTemporaryDir folder;
    writeFile(folder.filePath("xdg-open"),
              "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
              "exit 3\n");
    QFile::setPermissions(folder.filePath("xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", folder.path().toUtf8() + ':' + qgetenv("PATH"));
    // The program's own opener, which the browser of the other tests stands in for.
    Workspace::watchOpener();
    setAppLanguage("ja");
    const QString told = localized("alert_web_page_open_fail");
    EXPECT_TRUE(told.startsWith("Web ブラウザーでページを開けませんでした"));

    // "View online", and Return on the avatar.
    for (const auto& open : {&SyncViewModel::openWeb, &SyncViewModel::openPersonalInfo}) {
        (app().syncViewModel.*open).send();
        await("the alert", [&] { return textsOf(openAlert()).contains(told); });
        click(openAlert(), localized("alert_confirm"));
    }
    EXPECT_EQ(logText().count("xdg-open ended with status 3: xdg-open: no method available for opening 'the "
                              "address'"),
              2);
    EXPECT_FALSE(hasLogged("code="));
}

/// A run that ended without quitting, within two minutes of opening a signed-in page, left its page behind.
class ForwardingPages : public AppTest {
protected:
    void SetUp() override
    {
        writeFile(leftBehind, "<meta http-equiv=\"refresh\" content=\"0; url=https://auth/?code=old\">");
        AppTest::SetUp();
        signIn();
    }

    QString leftBehind = Folders::runtime() + "/pages/earlier.html";
};

TEST_F(ForwardingPages, HoldingACodeTheyGoAtTheStartAndAtQuit)
{
    EXPECT_FALSE(QFile::exists(leftBehind));

    app().syncViewModel.openTrash.send();
    ASSERT_EVENTUALLY(wasOpened("&code="));
    const QString page = QUrl(browser.handedOver().filter("file://").first()).toLocalFile();
    EXPECT_TRUE(QFile::exists(page));
    delegate.reset();
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_THAT(QDir(Folders::runtime() + "/pages").entryList(QDir::Files), IsEmpty());
}

TEST_F(Sync, DownloadedFilesAreShownAtEachOpeningAndMadeOnlineOnly)
{
    dropFile("a.txt");
    awaitSynced("a.txt");
    DownloadViewModel& downloads = app().downloadViewModel;
    for (int opening = 0; opening < 2; ++opening) {
        windows().downloadManagerWindow.close();
        EXPECT_EQ(downloads.count(DownloadTab::all), 0);
        choose(PopoverAction::showDownloadedFileList);
        ASSERT_EVENTUALLY(downloads.count(DownloadTab::all) == 1 && !downloads.isLoading.get());
    }

    downloads.toggleAll();
    downloads.convertCheckedItems();
    ASSERT_EVENTUALLY(textsOf(windows().downloadManagerWindow.window())
                          .contains(localized("ALERT_CHANGE_ONLINE_DONE", 1, 0))
                      && downloads.count(DownloadTab::all) == 0);
    EXPECT_FALSE(QFile::exists(sandbox.driveFolder() + "/a.txt"));
    advance(30s);
    EXPECT_FALSE(openAlert());
}

TEST_F(Sync, AConversionWithoutASummaryIsReportedAfterThirtySeconds)
{
    dropFile("a.txt");
    awaitSynced("a.txt");
    sandbox.run({"hold", "/download/*"});
    app().downloadViewModel.convertItemsPublisher.send({"/a.txt"});
    advance(30s);
    confirmAlert(localized("ALERT_CHANGE_ONLINE_STOP"));
}

TEST_F(Sync, StorageSenseFreesOnlyOldFilesAndOnlyWhenItIsOn)
{
    app().pause();
    dropFile("new.txt");
    dropFile("old.txt");
    QFile old(sandbox.driveFolder() + "/old.txt");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    old.setFileTime(QDateTime::currentDateTime().addDays(-15), QFile::FileModificationTime);
    app().resume();
    awaitSynced("old.txt");
    EXPECT_TRUE(old.exists());

    changeSettings([](SettingsData& settings) { settings.basicSettings.storageSenseTime = 14; });
    app().pause();
    app().resume();
    ASSERT_EVENTUALLY(!old.exists());
    EXPECT_TRUE(QFile::exists(sandbox.driveFolder() + "/new.txt"));
}

// In KiB. The address sanitizer keeps up to 256 MiB of freed memory before it hands it out again.
#if defined(__has_feature) && __has_feature(address_sanitizer)
constexpr qint64 kFreedButKept = 256 << 10;
#else
constexpr qint64 kFreedButKept = 0;
#endif

TEST_F(Sync, APausedFileIsReadToItsEndInPiecesAndNothingOutsideTheDrive)
{
    constexpr qint64 size = qint64(1) << 30;
    app().pause();
    QFile big(sandbox.driveFolder() + "/big.bin");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(size));
    big.close();
    writeFile(sandbox.driveFolder() + "/../outside.bin", "another account's");

    resetPeakMemory();
    const qint64 memoryBefore = peakMemory();
    const qint64 readBefore = bytesRead();
    app().notifyPausedFiles({"/../outside.bin", "/big.bin"});
    // The event loop turns between pieces: so between two of its turns only a few pieces are read, however
    // slow the machine, where a file read in one go would show up all at once.
    qint64 lastRead = readBefore;
    qint64 mostInOneTurn = 0;
    ASSERT_EVENTUALLY((mostInOneTurn = std::max(mostInOneTurn, bytesRead() - lastRead),
                       lastRead = bytesRead(), lastRead - readBefore >= size));
    EXPECT_LT(mostInOneTurn, 16 << 20);
    EXPECT_LT(peakMemory() - memoryBefore, (64 << 10) + kFreedButKept);
    EXPECT_TRUE(hasLogged("URL: none for the paused item /../outside.bin"));
}

TEST_F(Sync, TheExtensionCanAskTheUserAndSignOut)
{
    const auto question = sandbox.launch({"alert", "question"});
    ASSERT_EVENTUALLY(findButton(openAlert(), "Keep"));
    click(openAlert(), "Keep");
    ASSERT_EVENTUALLY(*question == "declined");

    const auto suppressible = sandbox.launch({"alert", "suppressible"});
    ASSERT_EVENTUALLY(findButton(openAlert(), "Don’t ask again"));
    findButton(openAlert(), "Don’t ask again")->click();
    click(openAlert(), "Delete");
    ASSERT_EVENTUALLY(*suppressible == "confirmed, suppressed");

    app().sendMottick("menu.open");
    ASSERT_EVENTUALLY(!sandbox.requests("/cc").isEmpty());
    EXPECT_EQ(sandbox.requests("/cc").first().account, sandbox.account().userId);

    sandbox.run({"sign-out"});
    ASSERT_EVENTUALLY(isSignedOut());
}

TEST_F(Sync, FileManagerActionsOpenTheirPagesForTheSignedInUserOnly)
{
    const Deployment deployment = Deployment::current();
    Deployment broken = deployment;
    broken.web = "no such host";
    Deployment::setCurrent(broken);
    for (const auto& [object, logged] : {std::pair{"a$b", "Data is incomplete"},
                                         {"stranger$linkHistory$/x", "Invalid user"},
                                         {"%1$a.b.unheardOf$/x", "Unknown action"},
                                         {"%1$linkHistory$gone", "ResourceLocation is empty"},
                                         {"%1$fileLockInfo$[]", "Empty ids"},
                                         {"%1$sendEmail$/x", "Not valid JSON"},
                                         {"%1$fileLockInfo$[\"/x\"]", "Invalid URL: https://no such host/"},
                                         {"%1$linkHistory$/x", "Cannot create url with /x, "}}) {
        sandbox.run({"notify", "openWeb", formatted(object, {sandbox.account().userKey})});
        ASSERT_EVENTUALLY(hasLogged(logged)) << object;
    }
    EXPECT_THAT(browser.opened(), IsEmpty());
    Deployment::setCurrent(deployment);

    for (const QString action : {"createShareLink", "sendEmail", "fileLockInfo"}) {
        sandbox.run({"action", action});
        ASSERT_EVENTUALLY(wasOpened("/action/" + action));
    }
    sandbox.run({"notify", "brannicTracking", "resultKeepMyPC"});
    ASSERT_EVENTUALLY(wasCounted("keepmypc"));
}

} // namespace
} // namespace vantorel::test
