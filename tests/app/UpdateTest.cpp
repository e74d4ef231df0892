#include "Common/CommonNotice.h"
#include "tests/app/AppTest.h"

namespace vantorel::test {
namespace {

using Update = AppTest;

TEST_F(Update, ANoticeIsShownAtOneSignInAndAnOptionalUpdateCanWait)
{
    sandbox.run({"notice", "Maintenance"});
    sandbox.run({"update", "optional"});
    signIn();
    EXPECT_THAT(textsOf(windows().noticeDetailWindow.window()), Contains("Maintenance"));
    click(windows().updateWindow.window(), localized("bt_choose_update_skip"));
    EXPECT_FALSE(windows().updateWindow.window());

    choose(PopoverAction::logout);
    signIn();
    EXPECT_FALSE(windows().noticeDetailWindow.window());
}

TEST_F(Update, AForcedOneStopsTheSignInOutlivesSignOutAndComesBackAfterAFailure)
{
    sandbox.run({"update", "forced"});
    sandbox.run({"installer", "refuse"});
    submitSignIn();
    ASSERT_EVENTUALLY(windows().updateWindow.window());
    EXPECT_TRUE(CommonNotice::isForceUpdate().get());
    EXPECT_FALSE(app().loginInfo());
    EXPECT_FALSE(findButton(windows().updateWindow.window(), localized("bt_choose_update_skip")));
    // The tray's sign-in button still signs in, and meets the update again.
    app().syncViewModel.login.send();
    ASSERT_EVENTUALLY(signInWindow());
    submitSignIn();
    ASSERT_EVENTUALLY(windows().updateWindow.window() && !app().loginInfo());

    choose(PopoverAction::logout);
    ASSERT_EVENTUALLY(isSignedOut());
    click(windows().updateWindow.window(), localized("bt_update_now"));
    EXPECT_TRUE(windows().downloadProgessWindow.window());
    confirmAlert(localized("update_failed_install"));
    ASSERT_EVENTUALLY(windows().updateWindow.window() && !windows().downloadProgessWindow.window());
}

TEST_F(Update, AForcedOneDuringALoginOpensTheSettingsOnTheOnePageThatIsLeft)
{
    signIn();
    CommonNotice::isForceUpdate().set(true);
    choose(PopoverAction::openSettings);
    EXPECT_THAT(textsOf(windows().settingsWindow.window()), Contains(localized("hybrid_info_version")));
}

} // namespace
} // namespace vantorel::test
