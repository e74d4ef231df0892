#include "Networker/ServerConfiguration.h"
#include "Platform/desktop/SecretStore.h"
#include "Platform/system/Defaults.h"
#include "QXLogin/AuthService.h"
#include "QXLogin/IPMonitor.h"
#include "QXLogin/SignInView.h"
#include "settings/AppSettingsManager.h"
#include "tests/app/AppTest.h"

namespace vantorel::test {
namespace {

bool isRemembered()
{
    return run(SecretStore::read("login")).has_value();
}

bool hasShownSignIn()
{
    return std::ranges::any_of(QApplication::allWidgets(),
                               [](QWidget* widget) { return dynamic_cast<SignInView*>(widget); });
}

enum class Outcome {
    signedIn,
    /// The window asks, and the remembered login stays for when the keyring is back.
    askedAndKept,
    /// The window asks, and the remembered login is gone.
    askedAndForgotten,
};

struct Start {
    const char* name;
    void (*spoil)(Keyring&, const Sandbox&);
    void (*mend)(Keyring&);
    Outcome outcome;
    /// The keyring keeps the start waiting, and answers once it is mended.
    bool hangs = false;
};

/// What a start finds after an earlier run signed in with "keep me signed in".
class RememberedLoginAtStart : public AppTest, public testing::WithParamInterface<Start> {
protected:
    void SetUp() override
    {
        skipIntroductions();
        const auto& account = sandbox.account();
        LoginInfo login = run(AuthService::signIn(static_cast<ServiceMode>(loadServerPhase()), account.userId,
                                                  account.password));
        login.keepLogin = true;
        run(SecretStore::write("login", login.cookieText().toUtf8()));
        Defaults::standard().set("login.isRemembered", true);

        AppSettingsManager settings;
        settings.updateLoginInfo(login);
        SettingsData record{.loginInfo = login};
        record.basicSettings.autoLogin = true;
        settings.saveSettings(record, login.user.userID);
    }

    Keyring keyring;
};

constexpr auto kUntouched = [](auto&...) {};

TEST_P(RememberedLoginAtStart, SignsInAloneOrAsksWithoutLosingAGoodLogin)
{
    const Start& given = GetParam();
    given.spoil(keyring, sandbox);
    start();
    if (given.hangs) // Whoever will not wait for the keyring gets the window at once.
        choose(PopoverAction::login);

    if (given.outcome == Outcome::signedIn) {
        await("the sign-in", [&] { return isSignedIn(); });
        EXPECT_FALSE(hasShownSignIn());
        EXPECT_TRUE(isRemembered());
        ASSERT_EVENTUALLY(wasCounted("kestrunelogin") && wasCounted("keeplogin"));
        EXPECT_FALSE(wasCounted("login"));
        return;
    }
    await("the sign-in window", signInWindow);
    EXPECT_FALSE(SSOLogin::shared().isLoggedIn());
    given.mend(keyring);
    EXPECT_EQ(isRemembered(), given.outcome == Outcome::askedAndKept);
    if (given.hangs)
        await("the sign-in once the keyring answers", [&] { return isSignedIn() && !signInWindow(); });
}

INSTANTIATE_TEST_SUITE_P(
    With, RememberedLoginAtStart,
    testing::Values(Start{"AWorkingKeyring", kUntouched, kUntouched, Outcome::signedIn},
                    Start{"ALockedKeyring", [](Keyring& keyring, auto&) { keyring.lock(); },
                          [](Keyring& keyring) { keyring.restart(); }, Outcome::askedAndKept},
                    Start{"AnUnansweredKeyring",
                          [](Keyring& keyring, auto&) {
                              // The keyring's own time limit would end the wait before the keyring answers.
                              Scheduler::shared().freeze();
                              keyring.freeze();
                          },
                          [](Keyring& keyring) { keyring.thaw(); }, Outcome::askedAndKept, true},
                    Start{"NoKeyring", [](Keyring& keyring, auto&) { keyring.kill(); },
                          [](Keyring& keyring) { keyring.restart(); }, Outcome::askedAndKept},
                    Start{"ALoginThatTheServiceEnded",
                          [](auto&, const Sandbox& sandbox) { sandbox.run({"revoke"}); }, kUntouched,
                          Outcome::askedAndForgotten}),
    [](const auto& info) { return std::string(info.param.name); });

using SignIn = AppTest;

TEST_F(SignIn, APressOfTheButtonIsCountedWithTheChoiceToStaySignedIn)
{
    const Keyring keyring;
    signIn(0, true);
    ASSERT_EVENTUALLY(wasCounted("login") && wasCounted("keeplogin"));
    EXPECT_FALSE(wasCounted("kestrunelogin"));
}

using SessionEnd = AppTest;

TEST_F(SessionEnd, AnAccessCheckThatIsDeniedSignsOutAndForgetsTheLogin)
{
    const Keyring keyring;
    signIn(0, true);
    ASSERT_TRUE(isRemembered());

    sandbox.run({"deny"});
    IPMonitor::shared().checkAcl(); // As on every change of the network.
    ASSERT_EVENTUALLY(isSignedOut() && wasNotified("You are signed out"));
    EXPECT_FALSE(isRemembered());
    EXPECT_FALSE(sandbox.isPushConnected());

    sandbox.run({"unrestrict"});
    signIn();
}

} // namespace
} // namespace vantorel::test
