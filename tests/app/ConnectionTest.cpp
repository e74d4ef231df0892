#include "Common/CommonConstants.h"
#include "Logger/Logger.h"
#include "QXLogin/IPMonitor.h"
#include "tests/app/AppTest.h"

namespace vantorel::test {
namespace {

class Connection : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        signIn();
    }

    static qsizetype timesLogged(const QString& text) { return logText().count(text); }
};

TEST_F(Connection, PushesAndEventsBecomeNotificationsThatOpenTheirPages)
{
    ASSERT_EVENTUALLY(wasNotified("You are signed in"));
    notifications.clickNewest();
    ASSERT_EVENTUALLY(windows().popover->isVisible());

    struct Case {
        QStringList verb;
        QString text;
        QString page;
    };
    for (const auto& [verb, text, page] : {
             Case{{"push", "share", "Plans"}, "“Plans” was shared with you", "/shared-with-me"},
             Case{{"push", "unlock", "a.txt"}, "“a.txt” was unlocked", "/item"},
             Case{{"push", "folder-update", "Specs"}, "“Specs” was updated", "Specs"},
             Case{{"event", "shareProposal", "Budget"}, "invited to folder Budget", "/invitation"},
             Case{{"event", "shareReply", "Draft"}, "comment on “Draft”", "Draft"},
             Case{{"event", "shareMessage", "Memo"}, "commented on “Memo”", "/shared-with-me"},
             Case{{"event", "shareMessage", "Notes", "own"}, "commented on “Notes”", "/shared-by-me"},
             Case{{"event", "autoAccept", "Plans", "anonymous"},
                  sandbox.account(1).userId + " shared “Plans” with you",
                  {}},
             Case{{"event", "add", "Fresh.txt"}, "added “Fresh.txt” to “Design team”", {}},
             Case{{"event", "delete", "Old"}, "deleted the folder “Old”", {}},
             Case{{"event", "delete", "Gone.txt"}, "deleted the file “Gone.txt”", {}},
         }) {
        sandbox.run(verb);
        ASSERT_EVENTUALLY(wasNotified(text)) << text.toStdString();
        notifications.clickNewest();
        ASSERT_EVENTUALLY(wasOpened(page)) << page.toStdString();
    }
}

TEST_F(Connection, AnEventNotWorthTellingOrWithoutItsItemPostsNothing)
{
    sandbox.run({"event", "add", "Quiet.txt", "silent"});
    sandbox.run({"event", "shareMessage", "Lost", "keyless"});
    sandbox.run({"event", "add", "Loud.txt"});
    ASSERT_EVENTUALLY(wasNotified("“Loud.txt”"));
    EXPECT_TRUE(hasLogged("Failed - VantorelApp.Error: Can't create URL"));
    EXPECT_FALSE(wasNotified("Quiet.txt") || wasNotified("Lost"));
}

TEST_F(Connection, ASwitchThatIsOffAndARubbishMessageSilenceNothingElse)
{
    changeSettings([](SettingsData& settings) { settings.notificationSettings.notifyInvite = false; });
    sandbox.run({"push", "share", "Plans"});
    sandbox.run({"push-raw", "not json"});
    sandbox.run({"push", "unlock", "a.txt"});
    ASSERT_EVENTUALLY(wasNotified("was unlocked"));
    EXPECT_FALSE(wasNotified("Plans"));
}

TEST_F(Connection, AKickOutIsExplainedEvenWithoutTheExtension)
{
    sandbox.run({"kill", "extension"});
    sandbox.run({"push", "group"});
    sandbox.run({"kick-out", "permission"});
    confirmAlert(localized("alert_kickout_change_permission"));
    EXPECT_TRUE(isSignedOut() && signInWindow());
    EXPECT_FALSE(UserManager::getLoginUser());
}

TEST_F(Connection, EachKickOutSignsOutAndSaysWhy)
{
    const QString product = localized("IDS_DRIVE_NAME_KX");
    struct Case {
        const char* reason;
        QString text;
        bool keepsTheUser;
    };
    for (const auto& [reason, text, keepsTheUser] : {
             Case{"user", localized("alert_kickout_by_user", product), true},
             Case{"unexplained", localized("alert_kickout_by_user", product), false},
             Case{"permission", localized("alert_kickout_change_permission"), false},
             Case{"account", localized("alert_kickout_change_account"), false},
             Case{"password", localized("alert _CHANGE_PASSWORD"), true},
             Case{"other", localized("IDS_UNKNOWN_ERROR"), true},
             Case{"bare", localized("IDS_UNKNOWN_ERROR"), true},
         }) {
        SCOPED_TRACE(reason);
        sandbox.run({"kick-out", reason});
        confirmAlert(text);
        EXPECT_TRUE(isSignedOut() && signInWindow());
        EXPECT_EQ(UserManager::getLoginUser().has_value(), keepsTheUser);
        signIn();
    }
}

TEST_F(Connection, TheKickOutWindowListsTheOtherDevicesAndEndsOne)
{
    sandbox.run({"devices", "2"});
    const auto sessions = [this] { return sandbox.run({"sessions"}).count(sandbox.account().userId); };
    const qsizetype before = sessions();
    delegate->openKickout();
    const auto listed = [this] { return textsOf(windows().kickoutWindow.window()); };
    ASSERT_EVENTUALLY(listed().contains("203.0.113.11") && listed().contains("203.0.113.12"));

    for (QAbstractButton* button : windows().kickoutWindow.window()->findChildren<QAbstractButton*>()) {
        if (button->accessibleDescription() == "203.0.113.11")
            QTest::mouseClick(button, Qt::LeftButton);
    }
    ASSERT_EVENTUALLY(!listed().contains("203.0.113.11"));
    EXPECT_EQ(sessions(), before - 1);
    EXPECT_TRUE(listed().contains("203.0.113.12") && isSignedIn());
}

TEST_F(Connection, SigningInEndsTheOtherSessionsIfTheUserWantsThat)
{
    changeSettings([](SettingsData& settings) { settings.basicSettings.disableDuplicateLogin = true; });
    choose(PopoverAction::logout);
    sandbox.run({"devices", "2"});
    signIn();
    EXPECT_EQ(sandbox.run({"sessions"}).count(sandbox.account().userId), 1);
    EXPECT_TRUE(isSignedIn());
}

TEST_F(Connection, ComesBackAfterTheBrokerWasKilledAndTheSyncGoesOnMeanwhile)
{
    beginHeldSync({"a.txt"});
    sandbox.run({"kill", "broker"});
    ASSERT_EVENTUALLY(timesLogged("MQTT did disconnect") == 1);
    advance(5s);
    ASSERT_EVENTUALLY(timesLogged("MQTT did disconnect") == 2);
    sandbox.run({"release"});
    awaitSynced("a.txt");

    sandbox.run({"start", "broker"});
    advance(90s);
    ASSERT_EVENTUALLY(sandbox.isPushConnected());
}

TEST_F(Connection, ABrokerThatStaysAwayEndsInAnAlertAndTheSignOut)
{
    sandbox.run({"kill", "broker"});
    ASSERT_EVENTUALLY(timesLogged("MQTT did disconnect") == 1);
    advance(5s);
    for (const int failures : {2, 3}) {
        ASSERT_EVENTUALLY(timesLogged("MQTT did disconnect") == failures);
        advance(90s);
    }
    ASSERT_EVENTUALLY(status() == Status::networkOff);
    confirmAlert(localized("alert_no_connection_info"));
    ASSERT_EVENTUALLY(isSignedOut() && wasNotified(localized("noti_network_disconnect")));
}

TEST_F(Connection, ARestrictionHoldsTheSyncUntilARecheckPasses)
{
    app().syncViewModel.ipErrorPublisher.send();
    app().popoverMenuViewModel.ipErrorPublisher.send();
    EXPECT_FALSE(windows().commonErrorWindow.window());

    sandbox.run({"restrict"});
    dropFile("a.txt");
    ASSERT_EVENTUALLY(status() == Status::pauseConditionalAccess && windows().commonErrorWindow.window());
    windows().commonErrorWindow.close();
    choose(PopoverAction::openSettings);
    EXPECT_FALSE(windows().settingsWindow.window());

    sandbox.run({"unrestrict"});
    click(windows().commonErrorWindow.window(), localized("exp_conditional_access_re"));
    awaitSynced("a.txt");
    EXPECT_FALSE(windows().commonErrorWindow.window());
}

TEST_F(Connection, ARefusalAfterTheRestrictedWindowWasClosedPausesAgainAndBringsItBack)
{
    sandbox.run({"restrict"});
    dropFile("a.txt");
    ASSERT_EVENTUALLY(status() == Status::pauseConditionalAccess && windows().commonErrorWindow.window());
    windows().commonErrorWindow.close();
    app().resume();
    ASSERT_EVENTUALLY(!run(app().isPausing()));

    // The tray's own buttons leave the window closed.
    app().syncViewModel.ipErrorPublisher.send();
    ASSERT_EVENTUALLY(hasLogged("IP restriction triggered from main UI"));
    EXPECT_FALSE(windows().commonErrorWindow.window());

    run(AccessRestrictionManager::shared().evaluateAccessRestriction());
    ASSERT_EVENTUALLY(windows().commonErrorWindow.window() && run(app().isPausing()));
    EXPECT_FALSE(isUploaded("a.txt"));
}

TEST_F(Connection, ARestrictedSignInIsFinishedWhenTheRestrictionLifts)
{
    const auto timesSignedIn = [this] {
        return std::ranges::count_if(notifications.received(), [](const auto& each) {
            return each.body.contains("You are signed in");
        });
    };
    ASSERT_EVENTUALLY(timesSignedIn() == 1);
    choose(PopoverAction::logout);
    Defaults::standard().remove(CommonConstants::Onboarding::key(sandbox.account().userId));
    sandbox.run({"restrict"});
    dropFile("a.txt");
    choose(PopoverAction::login);
    submitSignIn();
    ASSERT_EVENTUALLY(isSignedIn() && status() == Status::pauseConditionalAccess);
    run(AccessRestrictionManager::shared().evaluateAccessRestriction());
    EXPECT_FALSE(sandbox.isPushConnected());

    sandbox.run({"unrestrict"});
    click(windows().commonErrorWindow.window(), localized("exp_conditional_access_re"));
    awaitSynced("a.txt");
    ASSERT_EVENTUALLY(sandbox.isPushConnected());
    // Finishing it is no second sign-in.
    EXPECT_FALSE(windows().onboardingWindow.window());
    EXPECT_EQ(timesSignedIn(), 1);
    EXPECT_TRUE(hasLogged("Current active sessions"));
}

TEST_F(Connection, AnExtensionThatStartedDuringARestrictionGetsTheLoginWhenItLifts)
{
    sandbox.run({"kill", "extension"});
    sandbox.run({"restrict"});
    dropFile("a.txt");
    sandbox.run({"start", "extension"});
    ASSERT_EVENTUALLY(windows().commonErrorWindow.window()
                      && hasLogged("The extension asks to be connected"));

    sandbox.run({"unrestrict"});
    click(windows().commonErrorWindow.window(), localized("exp_conditional_access_re"));
    awaitSynced("a.txt");
}

TEST_F(Connection, ARestrictedUserCanSwitchAccounts)
{
    sandbox.run({"restrict"});
    dropFile("a.txt");
    ASSERT_EVENTUALLY(windows().commonErrorWindow.window());
    click(windows().commonErrorWindow.window(), localized("IDS_LOGIN_SWITCH_ACCOUNT"));
    signIn(1);
    dropFile("b.txt", 1);
    awaitSynced("b.txt", 1);
}

TEST_F(Connection, AnExpiredLoginIsTriedTwiceAndThenEnds)
{
    sandbox.run({"expire"});
    sandbox.run({"notify", "reauthorizeRequest"});
    confirmAlert(localized("com_login_autologout"));
    EXPECT_EQ(timesLogged("Try reconnect with attempt"), 2);
    EXPECT_TRUE(isSignedOut() && signInWindow());
}

TEST_F(Connection, TheThirdReauthorizationSignsOutALoginThatOnlyTheApplicationStillHolds)
{
    sandbox.run({"expire"});
    SSOLogin::shared().logout();
    ASSERT_TRUE(app().loginInfo());
    sandbox.run({"notify", "reauthorizeRequest"});
    ASSERT_EVENTUALLY(isSignedOut() && wasNotified(localized("noti_network_disconnect")));
    EXPECT_EQ(timesLogged("Try reconnect with attempt"), 2);
}

TEST_F(Connection, RequestsCloseTogetherAreOneReauthorization)
{
    Scheduler::shared().freeze();
    sandbox.run({"notify", "reauthorizeRequest"});
    sandbox.run({"notify", "reauthorizeRequest"});
    // What the extension posts arrives in order, so once this is counted both requests are in.
    sandbox.run({"notify", "brannicTracking", "resultKeepMyPC"});
    ASSERT_EVENTUALLY(wasCounted("keepmypc"));
    advance(2s);
    ASSERT_EVENTUALLY(hasLogged("Reconnect succeeded"));
    EXPECT_EQ(timesLogged("Reconnect attempt"), 1);
}

TEST_F(Connection, AWakeWhileSignedOutIsOnlyLogged)
{
    choose(PopoverAction::logout);
    ASSERT_EVENTUALLY(isSignedOut());
    Logger::setErrorLogRecordingEnabled(true); // for the detailed line about the skipped reconnect
    SessionBus::announceWake();
    ASSERT_EVENTUALLY(hasLogged("User not logged in, skip wake reconnect"));
    EXPECT_TRUE(hasLogged("System woke from sleep"));
    EXPECT_FALSE(hasLogged("Attempting to reconnect after wake from sleep"));
}

TEST_F(Connection, AWakeRenewsALoginThatExpiredDuringTheSleep)
{
    const QString before = app().loginInfo()->cookieText();
    sandbox.run({"expire"});
    SessionBus::announceWake();
    ASSERT_EVENTUALLY(isSignedIn() && app().loginInfo()->cookieText() != before);
    dropFile("a.txt");
    awaitSynced("a.txt");
}

TEST_F(Connection, ARenewedLoginIsUsedWhileTheNoticeHostHangs)
{
    sandbox.run({"hold", NoticeList::path});
    sandbox.run({"expire"});
    SessionBus::announceWake();
    ASSERT_EVENTUALLY(app().isLoginInProgress());
    advance(2s);
    ASSERT_EVENTUALLY(hasLogged("Reconnect succeeded"));
}

TEST_F(Connection, AWakeBeforeTheServiceCanBeReachedCostsNoLogin)
{
    sandbox.run({"kill", "service"});
    SessionBus::announceWake();
    ASSERT_EVENTUALLY(hasLogged("The login was not renewed"));
    EXPECT_TRUE(isSignedIn());
}

TEST_F(Connection, ThreeMinutesWithoutAnAddressSignOutAndLessDoesNot)
{
    Published<QString>& address = IPMonitor::ipMonitorPublisher();
    const QString own = address.get();
    run(AccessRestrictionManager::shared().evaluateAccessRestriction());
    Scheduler::shared().freeze();

    address.set({});
    advance(179s);
    EXPECT_EQ(status(), Status::networkOff);
    address.set(own);
    run(AccessRestrictionManager::shared().evaluateAccessRestriction());
    ASSERT_EVENTUALLY(status() == Status::normal);

    address.set({});
    advance(179s);
    EXPECT_TRUE(isSignedIn());
    advance(2s);
    ASSERT_EVENTUALLY(isSignedOut() && wasNotified(localized("noti_network_disconnect")));
}

} // namespace
} // namespace vantorel::test
