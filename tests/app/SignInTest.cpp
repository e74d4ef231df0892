#include "Common/CommonConstants.h"
#include "Common/Deployment.h"
#include "Parlowe/NoticeManager.h"
#include "Platform/desktop/LoginItem.h"
#include "Platform/desktop/SecretStore.h"
#include "Platform/http/CookieStorage.h"
#include "Platform/system/Defaults.h"
#include "tests/app/AppTest.h"

#include <QLineEdit>
#include <QTest>

namespace vantorel::test {
namespace {

using SignIn = AppTest;

constexpr auto kSessionsPath = "/v1/addon-clients";

bool isRemembered()
{
    return run(SecretStore::read("login")).has_value();
}

TEST_F(SignIn, SetsEverythingUpAndSignOutTakesItDown)
{
    signIn();
    EXPECT_EQ(app().syncViewModel.user.get()->name, sandbox.account().name);
    EXPECT_TRUE(QFileInfo(sandbox.driveFolder()).isDir());
    EXPECT_TRUE(LoginItem::isRegistered());
    ASSERT_EVENTUALLY(wasNotified("You are signed in") && wasCounted("login"));
    dropFile("a.txt");
    awaitSynced("a.txt");
    choose(PopoverAction::openSettings);
    delegate->openKickout();

    choose(PopoverAction::logout);
    ASSERT_EVENTUALLY(isSignedOut() && wasNotified("You are signed out") && wasCounted("logout"));
    ASSERT_EVENTUALLY(!sandbox.isPushConnected() && !sandbox.requests("/logout").isEmpty());
    EXPECT_THAT(CookieStorage::shared()->cookies(), IsEmpty());
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_FALSE(windows().settingsWindow.window() || windows().kickoutWindow.window());
    EXPECT_TRUE(QFile::exists(sandbox.driveFolder() + "/a.txt"));
}

TEST_F(SignIn, ResettingTheLoginDataRegistersTheDriveAfreshAndSignsOut)
{
    signIn();
    const SyncDomain drive = app().loginInfo()->domain();
    dropFile("a.txt");
    awaitSynced("a.txt");
    // A domain that was left behind by another account goes.
    SyncDomains::add({.identifier = "left-behind"});

    app().resetLoginData();
    ASSERT_EVENTUALLY(isSignedOut() && wasNotified("You are signed out"));
    EXPECT_THAT(SyncDomains::all(), testing::ElementsAre(LoginInfo::dummy(), drive));
    EXPECT_TRUE(QFile::exists(sandbox.driveFolder() + "/a.txt"));
    signIn();
}

TEST_F(SignIn, TheWindowSaysWhatWentWrongAndTakesAnotherTry)
{
    const auto fields = signInWindow()->findChildren<QLineEdit*>();
    fields[0]->setText(sandbox.account().userId);
    fields[1]->setText("wrong");
    QTest::keyClick(fields[1], Qt::Key_Return);
    ASSERT_EVENTUALLY(textsOf(signInWindow()).contains(localized("login_error_refused")));
    EXPECT_EQ(fields[1]->text(), "");

    sandbox.run({"kill", "service"});
    submitSignIn();
    ASSERT_EVENTUALLY(textsOf(signInWindow()).contains(localized("login_error_unavailable")));

    sandbox.run({"start", "service"});
    const Deployment deployment = Deployment::current();
    Deployment untrusting = deployment;
    untrusting.extraCa.clear();
    Deployment::setCurrent(untrusting);
    submitSignIn();
    ASSERT_EVENTUALLY(textsOf(signInWindow()).contains(localized("login_error_untrusted")));

    Deployment::setCurrent(deployment);
    signIn();
    EXPECT_FALSE(signInWindow());
}

TEST_F(SignIn, AFirstTimeUserIsIntroducedOnce)
{
    Defaults::shared().remove(CommonConstants::isFirstLogin);
    Defaults::standard().remove(CommonConstants::Onboarding::key(sandbox.account().userId));
    signIn();
    confirmAlert(localized("alert_systemconfig_setting_sub_kx"));
    windows().onboardingWindow.close();
    EXPECT_TRUE(windows().settingsWindow.window());

    choose(PopoverAction::logout);
    signIn();
    advance(1s);
    EXPECT_FALSE(windows().onboardingWindow.window() || openAlert());
}

TEST_F(SignIn, TheLoginIsRememberedExactlyWhileTheSettingIsOn)
{
    const Keyring keyring;
    const auto isSettingOn = [&] {
        // A user who never changed a setting has no stored record, which reads as the defaults.
        return delegate->settingsManager.settingsStorage().get().basicSettings.autoLogin;
    };
    signIn(0, true);
    EXPECT_TRUE(isSettingOn() && isRemembered());

    changeSettings([](SettingsData& settings) { settings.basicSettings.autoLogin = false; });
    EXPECT_FALSE(isRemembered());
    changeSettings([](SettingsData& settings) { settings.basicSettings.autoLogin = true; });
    EXPECT_TRUE(isRemembered());

    choose(PopoverAction::logout);
    EXPECT_FALSE(isRemembered());

    signIn(0, true);
    sandbox.run({"auto-login", "off"});
    ASSERT_EVENTUALLY(!isSettingOn());
    EXPECT_FALSE(isRemembered());
}

TEST_F(SignIn, TheAutoLoginBoxIsTickedOnlyOnceTheKeyringHasTheLogin)
{
    Keyring keyring;
    signIn();
    choose(PopoverAction::openSettings);
    const auto box = [&] {
        return findButton(windows().settingsWindow.window(),
                          localized("KX_VBPreferenceDocument start textfield"));
    };
    const auto isSettingOn = [&] {
        // A user who never changed a setting has no stored record, which reads as the defaults.
        return delegate->settingsManager.settingsStorage().get().basicSettings.autoLogin;
    };
    ASSERT_TRUE(box());

    // Nobody is there to type the password that the locked keyring asks for.
    keyring.lock();
    QTest::mouseClick(box(), Qt::LeftButton);
    confirmAlert(localized("login_autologin_failed"));
    EXPECT_FALSE(box()->isChecked() || isSettingOn());
    keyring.restart();
    EXPECT_FALSE(isRemembered());

    // While the keyring has not answered, nothing is promised.
    keyring.freeze();
    QTest::mouseClick(box(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(openAlert() || box()->isChecked() || isSettingOn());
    keyring.thaw();
    confirmAlert(localized("login_autologin_alert"));
    EXPECT_TRUE(box()->isChecked() && isSettingOn() && isRemembered());

    QTest::mouseClick(box(), Qt::LeftButton);
    confirmAlert(localized("hybrid_autologin_checkoff"));
    EXPECT_FALSE(box()->isChecked() || isSettingOn() || isRemembered());
}

TEST_F(SignIn, ALoginThatTheKeyringRefusedIsNotShownAsRememberedAndIsExplainedOnce)
{
    Keyring keyring;
    const auto box = [&] {
        return findButton(windows().settingsWindow.window(),
                          localized("KX_VBPreferenceDocument start textfield"));
    };
    const auto isSettingOn = [&] {
        return delegate->settingsManager.settingsStorage().get().basicSettings.autoLogin;
    };
    const auto confirmOnlyAlert = [](const QString& text) {
        confirmAlert(text);
        settle();
        EXPECT_FALSE(openAlert());
    };

    // Nobody is there to type the password that the locked keyring asks for.
    keyring.lock();
    signIn(0, true);
    confirmOnlyAlert(localized("login_autologin_refused"));
    EXPECT_FALSE(isSettingOn());
    choose(PopoverAction::openSettings);
    ASSERT_TRUE(box());
    EXPECT_FALSE(box()->isChecked());
    keyring.restart();
    EXPECT_FALSE(isRemembered());

    // A renewal that the keyring refuses, with the settings open, is explained by the one alert too.
    QTest::mouseClick(box(), Qt::LeftButton);
    confirmOnlyAlert(localized("login_autologin_alert"));
    ASSERT_TRUE(isSettingOn() && isRemembered());
    keyring.lock();
    sandbox.run({"expire"});
    SessionBus::announceWake();
    confirmOnlyAlert(localized("login_autologin_refused"));
    EXPECT_FALSE(box()->isChecked() || isSettingOn());
}

TEST_F(SignIn, ChangesTheAutoLoginSettingOnlyWhenTheServiceHasSaidSo)
{
    const Keyring keyring;
    const QString userId = sandbox.account().userId;
    // What the service says of staying signed in: through the user's functions, or nothing at all over an
    // earlier answer that is missing or is no Boolean.
    const std::map<QString, std::function<void()>> services{
        {"allows", [&] { sandbox.run({"auto-login", "on"}); }},
        {"refuses", [&] { sandbox.run({"auto-login", "off"}); }},
        {"says nothing",
         [&] {
             sandbox.run({"service-function", "off"});
             Defaults::shared().remove(CommonConstants::isShowAutoLogin);
         }},
        {"said a text",
         [&] {
             sandbox.run({"service-function", "off"});
             Defaults::shared().set(CommonConstants::isShowAutoLogin, "true");
         }},
    };
    struct Case {
        const char* service;
        bool keepLogin;
        std::optional<bool> before;
        bool after;
    };
    for (const auto& [service, keepLogin, before, after] : {
             Case{"allows", true, std::nullopt, true},
             {"allows", false, true, true},
             {"says nothing", true, true, true},
             {"said a text", true, false, false},
             {"said a text", false, true, true},
             {"refuses", true, true, false},
         }) {
        const auto description = testing::Message() << service << ", keep " << keepLogin << ", before "
                                                    << (before ? *before ? "on" : "off" : "none");
        services.at(service)();
        Defaults::shared().remove(userId);
        if (before) {
            SettingsData settings{LoginInfo::placeholder(userId)};
            settings.basicSettings.autoLogin = *before;
            delegate->settingsManager.saveSettings(settings, userId);
        }
        signIn(0, keepLogin);
        const auto stored = delegate->settingsManager.settings(userId);
        ASSERT_TRUE(stored) << description;
        EXPECT_EQ(stored->basicSettings.autoLogin, after) << description;
        EXPECT_EQ(isRemembered(), keepLogin && after) << description;
        choose(PopoverAction::logout);
        sandbox.run({"service-function", "on"});
    }
}

TEST_F(SignIn, WritesDetailedLinesOnlyWhileTheSendLogWindowRecordsThem)
{
    const auto detailedLines = [] { return logText().count("] [debug] "); };
    signIn();
    EXPECT_TRUE(delegate->settingsManager.settingsStorage().get().basicSettings.errorLogRecordSetting);
    dropFile("a.txt");
    awaitSynced("a.txt");
    EXPECT_EQ(detailedLines(), 0);

    delegate->openSendLogWindow();
    dropFile("b.txt");
    awaitSynced("b.txt");
    EXPECT_GT(detailedLines(), 1);

    windows().sendLogSettingWindow.close();
    const qsizetype recorded = detailedLines();
    EXPECT_TRUE(hasLogged("Stop recording error logs"));
    dropFile("c.txt");
    awaitSynced("c.txt");
    EXPECT_EQ(detailedLines(), recorded);
}

TEST_F(SignIn, TheFourthDeviceIsRefused)
{
    signIn();
    choose(PopoverAction::logout);
    sandbox.run({"devices", "3"});
    choose(PopoverAction::login);
    submitSignIn();
    confirmAlert(localized("IDS_SYNC_MULTILOGIN_POPUP_DESC"));
    EXPECT_TRUE(isSignedOut() && signInWindow());

    sandbox.run({"devices", "2"});
    signIn();
}

TEST_F(SignIn, WithoutTheExtensionItIsUndoneAndExplained)
{
    sandbox.run({"kill", "extension"});
    submitSignIn();
    confirmAlert(localized("alert_systemconfig_setting_sub_kx"));
    EXPECT_TRUE(isSignedOut());

    sandbox.run({"start", "extension"});
    signIn();
}

TEST_F(SignIn, ANoticeHostThatHangsCostsThirtySecondsAtMost)
{
    sandbox.run({"hold", NoticeList::path});
    submitSignIn();
    ASSERT_EVENTUALLY(!sandbox.requests(NoticeList::path).isEmpty());
    advance(30s);
    ASSERT_EVENTUALLY(isSignedIn());
}

TEST_F(SignIn, ANoticeThatArrivesAfterTheSignOutIsNotShown)
{
    sandbox.run({"notice", "For the company alone"});
    sandbox.run({"hold", NoticeList::path});
    submitSignIn();
    ASSERT_EVENTUALLY(!sandbox.requests(NoticeList::path).isEmpty());
    choose(PopoverAction::logout);
    sandbox.run({"release"});

    // This request follows the released one, so its answer comes no sooner.
    run(NoticeManager::shared().fetchNotices());
    EXPECT_FALSE(windows().noticeDetailWindow.window());
    EXPECT_THAT(windows().noticeViewModel.notices.get(), IsEmpty());
}

TEST_F(SignIn, APauseDuringItIsNotEndedByTheFirstSync)
{
    sandbox.run({"hold", kSessionsPath});
    submitSignIn();
    ASSERT_EVENTUALLY(!sandbox.requests(kSessionsPath).isEmpty());
    app().pause();
    sandbox.run({"release"});
    ASSERT_EVENTUALLY(isSignedIn());
    EXPECT_TRUE(run(app().isPausing()));
    EXPECT_FALSE(hasLogged("Should reload context menu"));
}

TEST_F(SignIn, LaunchingAgainShowsTheWayIn)
{
    signInWindow()->close();
    delegate->handleReopen();
    ASSERT_TRUE(signInWindow());

    // Until the application is signed in, a launch signs in, though the sign-on layer has its login.
    sandbox.run({"hold", kSessionsPath});
    submitSignIn();
    ASSERT_EVENTUALLY(!sandbox.requests(kSessionsPath).isEmpty());
    ASSERT_FALSE(signInWindow());
    delegate->handleReopen();
    EXPECT_FALSE(windows().popover->isVisible());
    ASSERT_TRUE(signInWindow());
    sandbox.run({"release"});

    signIn();
    delegate->handleReopen();
    EXPECT_TRUE(windows().popover->isVisible());
}

/// A request whose answer the sign-in is waiting for, and the line that tells how the sign-in ends when the
/// service dies meanwhile.
struct Interruption {
    const char* path;
    const char* ending;
};

class InterruptedSignIn : public AppTest, public testing::WithParamInterface<Interruption> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeFile(sandbox.driveFolder() + "/first.txt", "the first user's");
        sandbox.run({"hold", GetParam().path});
        submitSignIn();
        ASSERT_EVENTUALLY(!sandbox.requests(GetParam().path).isEmpty());
    }
};

TEST_P(InterruptedSignIn, LeavesNothingOfTheFirstUserToTheSecond)
{
    if (QWidget* window = signInWindow())
        window->close();
    else
        choose(PopoverAction::logout);
    sandbox.run({"release"});
    ASSERT_EVENTUALLY(isSignedOut());

    signIn(1);
    const qsizetype earlier = sandbox.requests().size();
    dropFile("second.txt", 1);
    awaitSynced("second.txt", 1);
    EXPECT_EQ(app().syncViewModel.user.get()->userID, sandbox.account(1).userId);
    EXPECT_THAT(rows(), testing::ElementsAre(testing::Field(&SyncedItemModel::name, "second.txt")));
    EXPECT_FALSE(isUploaded("first.txt", 1));
    for (const auto& request : sandbox.requests().mid(earlier))
        EXPECT_NE(request.account, sandbox.account(0).userId) << request.path.toStdString();
}

TEST_P(InterruptedSignIn, EndsTruthfullyWhenTheServiceDies)
{
    sandbox.run({"kill", "service"});
    ASSERT_EVENTUALLY(!app().isLoginInProgress()
                      && (!signInWindow() || findButton(signInWindow(), localized("login_button"))));
    ASSERT_EVENTUALLY(isSignedIn() || isSignedOut());
    EXPECT_TRUE(hasLogged(GetParam().ending));
    EXPECT_FALSE(hasLogged("Unhandled exception after login"));

    sandbox.run({"start", "service"});
    sandbox.run({"release"});
    choose(PopoverAction::logout);
    signIn();
    dropFile("later.txt");
    ASSERT_EVENTUALLY(isUploaded("later.txt") && isUploaded("first.txt"));
}

constexpr auto kUnreachable = "Couldn't connect to host [type: OblenBoxAPIError]";

// The user's information is asked for while the service dies, or after the notices came to nothing; the
// quota is not needed for the sign-in.
INSTANTIATE_TEST_SUITE_P(At, InterruptedSignIn,
                         testing::Values(Interruption{"/login/desktop", "Sign-in failed: "},
                                         Interruption{NoticeList::path, kUnreachable},
                                         Interruption{kUserInfoPath, kUnreachable},
                                         Interruption{kSessionsPath, "Session limit reached"},
                                         Interruption{"/v1/users/me/quota", "User login success"}));

} // namespace
} // namespace vantorel::test
