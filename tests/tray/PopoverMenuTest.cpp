#include "Common/CommonNotice.h"
#include "tests/tray/TrayFixture.h"
#include "tray/PopoverMenuView.h"

namespace vantorel::test {
namespace {

struct PopoverMenu : TrayFixture {
    PopoverMenu()
    {
        record(menu.settingPublisher, "setting");
        record(menu.pausePublisher, "pause");
        record(menu.resumePublisher, "resume");
        record(menu.showDownloadedFileListPublisher, "downloads");
        record(menu.noticePublisher, "notice");
        record(menu.helpPublisher, "help");
        record(menu.versionPublisher, "version");
        record(menu.logoutPublisher, "logout");
        record(menu.loginPublisher, "login");
        record(menu.quitPublisher, "quit");
        record(menu.ipErrorPublisher, "refused");
    }

    /// What choosing each entry in turn sends; a dash for one that is disabled.
    QString chooseEach()
    {
        sent.clear();
        for (const PopoverMenuEntry& entry : menu.entries().get()) {
            if (entry.isEnabled)
                menu.handle(entry.action);
            else
                sent << "-";
        }
        return sent.join(' ');
    }

    PopoverMenuViewModel menu;
};

TEST_F(PopoverMenu, OffersWhatTheLoginTheStatusAndAForcedUpdateAllow)
{
    const struct {
        bool isLoggedIn;
        Kind status;
        bool isForceUpdate;
        const char* expected;
    } cases[] = {
        {false, Kind::logout, false, "setting - notice help version login quit"},
        {false, Kind::logout, true, "setting - - - - - quit"},
        {true, Kind::syncing, false, "setting pause downloads notice help version logout quit"},
        {true, Kind::pause, false, "setting resume downloads notice help version logout quit"},
        {true, Kind::failed, false, "setting - downloads notice help version logout quit"},
        {true, Kind::pauseConditionalAccess, false, "setting - downloads notice help version logout quit"},
        {true, Kind::syncing, true, "setting - - - - - logout quit"},
        {true, Kind::pause, true, "setting - - - - - logout quit"},
    };
    for (const auto& [isLoggedIn, status, isForceUpdate, expected] : cases) {
        SSOLogin::shared().loginInfo.set(isLoggedIn ? std::optional(loginOf("ada")) : std::nullopt);
        menu.appStatus.set({status});
        CommonNotice::isForceUpdate().set(isForceUpdate);
        EXPECT_EQ(chooseEach(), expected);
        EXPECT_EQ(menu.entries()->first().isDimmed, !isLoggedIn);
    }
}

TEST_F(PopoverMenu, ARestrictionRefusesFourCommands)
{
    signIn();
    menu.appStatus.set({Kind::syncing});
    restrictAccess();
    EXPECT_EQ(chooseEach(), "refused refused downloads refused help refused logout quit");
}

TEST_F(PopoverMenu, ThePanelHearsOfANewLanguageButNotOfEachCount)
{
    signIn();
    menu.appStatus.set({Kind::syncing, 10, 1});
    int changes = 0;
    menu.entries().changes().subscribe(&menu, [&](const auto&) { ++changes; });

    menu.appStatus.set({Kind::syncing, 10, 2});
    EXPECT_EQ(changes, 0);
    setAppLanguage("ko");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(menu.entries()->first().text, "설정");
}

TEST_F(PopoverMenu, TheDrawnMenuFollowsItsEntriesAndClosesBeforeTheCommand)
{
    PopoverMenuView view(menu, [this] { sent << "dismiss"; });
    view.show();
    const int signedOutHeight = view.sizeHint().height();
    EXPECT_FALSE(findButton(&view, "Pause sync"));

    signIn();
    menu.appStatus.set({Kind::pause});
    EXPECT_EQ(view.sizeHint().height(), signedOutHeight + 32);
    click(&view, "Resume sync");

    menu.logoutPublisher.subscribe(&view, [] { SSOLogin::shared().loginInfo.set(std::nullopt); });
    click(&view, "Sign out");
    click(&view, "Manage downloaded files");
    EXPECT_THAT(sent, ElementsAre("dismiss", "resume", "dismiss", "logout"));
    EXPECT_EQ(view.sizeHint().height(), signedOutHeight);
}

} // namespace
} // namespace vantorel::test
