#include "settings/BasicSettingsPage.h"

#include "Common/CommonConstants.h"
#include "Platform/desktop/LoginItem.h"
#include "Platform/system/Folders.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/settings/UnwritableFile.h"

#include <QComboBox>

namespace vantorel::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto kAutoLogin = "KX_VBPreferenceDocument start textfield";
constexpr auto kSignOut = "VBAlreadyLoginCell_KickOut";

struct BasicSettingsPageTest : SettingsFixture {
    void open() { present(new BasicSettingsPage(manager.settingsStorage(), viewModel, app)); }

    QComboBox* storageSense() const { return window->findChildren<QComboBox*>().first(); }
    QComboBox* language() const { return window->findChildren<QComboBox*>().last(); }

    static void choose(QComboBox* picker, int index)
    {
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
        settle();
    }

    qsizetype sessionCount() const { return textsOf(front()).filter("IP address").size(); }
};

TEST_F(BasicSettingsPageTest, TheLoginItemExistsExactlyWhileItsBoxIsOn)
{
    open();
    EXPECT_TRUE(LoginItem::isRegistered());
    click("hybrid_auto_launch");
    EXPECT_FALSE(LoginItem::isRegistered());
    EXPECT_THAT(takeEvents(), ElementsAre(autoLaunch));
    open();
    EXPECT_FALSE(LoginItem::isRegistered());

    QDir().rmdir(Folders::autostart());
    writeFile(Folders::autostart(), "a file in the folder's place");
    click("hybrid_auto_launch");
    EXPECT_FALSE(button("hybrid_auto_launch")->isChecked());
    EXPECT_FALSE(stored().basicSettings.autoRun);
    EXPECT_THAT(takeEvents(), IsEmpty());
}

TEST_F(BasicSettingsPageTest, AutoLoginIsOfferedOnlyWhileTheServiceAllowsIt)
{
    ASSERT_TRUE(
        manager.settingsStorage().update([](auto& settings) { settings.basicSettings.autoLogin = true; }));
    open();
    EXPECT_FALSE(shows(kAutoLogin));
    EXPECT_FALSE(stored().basicSettings.autoLogin);

    Defaults::shared().set(CommonConstants::isShowAutoLogin, true);
    ASSERT_TRUE(shows(kAutoLogin));
    click(kAutoLogin);
    // There is no secret store here, so the login cannot be kept and the box stays off.
    ASSERT_EVENTUALLY(shows("login_autologin_failed"));
    click("IDS_BTN_TEXT_CONFIRM");
    EXPECT_FALSE(stored().basicSettings.autoLogin);
    EXPECT_FALSE(button(kAutoLogin)->isChecked());

    ASSERT_TRUE(
        manager.settingsStorage().update([](auto& settings) { settings.basicSettings.autoLogin = true; }));
    EXPECT_TRUE(shows("login_autologin_alert"));
    click("IDS_BTN_TEXT_CONFIRM");

    Defaults::shared().set(CommonConstants::isShowAutoLogin, false);
    EXPECT_FALSE(stored().basicSettings.autoLogin);
    EXPECT_FALSE(shows(kAutoLogin));
    EXPECT_FALSE(shows("hybrid_autologin_checkoff"));
}

TEST_F(BasicSettingsPageTest, ListsTheOtherSessionsAndSignsOneOut)
{
    listSessions(2);
    open();
    ASSERT_EVENTUALLY(sessionCount() == 2);
    EXPECT_EQ(viewModel.heightOfView.get(), 781);

    button("hybrid_kickout")->setFocus();
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), button(kSignOut));

    bool hasFailed = false;
    const auto failures = viewModel.output.subscribe([&](const SettingOutput::Any& output) {
        hasFailed = std::holds_alternative<SettingOutput::KickoutDidFail>(output);
    });
    click(kSignOut);
    ASSERT_EVENTUALLY(hasFailed);
    EXPECT_EQ(sessionCount(), 2);

    server.answer("POST", kKickOut, {.body = R"({"kickedOutClientKeys": ["other-1"]})"});
    click(kSignOut);
    ASSERT_EVENTUALLY(sessionCount() == 1);
    EXPECT_TRUE(button(kSignOut)->accessibleDescription().contains("203.0.113.2"));
    EXPECT_EQ(window->focusWidget(), button("hybrid_kickout"));
    EXPECT_EQ(server.requests(kKickOut).last().json().value("clientKey"), "other-1");
    EXPECT_THAT(takeEvents(), ElementsAre(logoutPC, logoutPC));
}

TEST_F(BasicSettingsPageTest, SessionsThatCannotBeListedAreNotTakenForNone)
{
    server.answer("GET", kSessions, {.status = 500});
    open();
    ASSERT_EVENTUALLY(shows("settings_sessions_failed"));
    EXPECT_FALSE(shows("hybrid_setting_general_onelogin"));
}

TEST_F(BasicSettingsPageTest, SigningOutAllOthersSparesThisDeviceEvenBehindASharedAddress)
{
    listSessions(2);
    server.answer("POST", kKickOut, {.body = R"({"kickedOutClientKeys": []})"});
    open();
    ASSERT_EVENTUALLY(sessionCount() == 2);

    click("hybrid_kickout");
    click("IDS_BTN_TEXT_CANCEL");
    EXPECT_FALSE(button("hybrid_kickout")->isChecked());

    click("hybrid_kickout");
    click("IDS_BTN_TEXT_CONFIRM");
    ASSERT_EVENTUALLY(shows("hybrid_setting_general_onelogin"));
    EXPECT_TRUE(button("hybrid_kickout")->isChecked());
    ASSERT_EQ(server.requests(kKickOut).size(), 1);
    const QJsonObject request = server.requests(kKickOut)[0].json();
    EXPECT_FALSE(request.contains("clientKey"));
    EXPECT_EQ(request["excludedClientKey"], Device::clientKey());

    click("hybrid_kickout");
    EXPECT_FALSE(stored().basicSettings.disableDuplicateLogin);
    EXPECT_THAT(takeEvents(), ElementsAre(autoLogout));
}

TEST_F(BasicSettingsPageTest, StorageSenseAndTheTaskBarAreStoredAndCounted)
{
    ASSERT_TRUE(manager.settingsStorage().update(
        [](auto& settings) { settings.basicSettings.storageSenseTime = 7; }));
    open();
    EXPECT_EQ(storageSense()->currentIndex(), -1);
    EXPECT_EQ(storageSense()->placeholderText(), "After 7 days");

    choose(storageSense(), 2);
    EXPECT_EQ(stored().basicSettings.storageSenseTime, 14);
    EXPECT_EQ(storageSense()->currentText(), "After 14 days");
    choose(storageSense(), 0);
    click("hybrid_Hide Dock describle");
    EXPECT_TRUE(stored().basicSettings.hideIcon);
    EXPECT_THAT(takeEvents(), ElementsAre(changeOnline, fourteenDayStorageSense, noChange, notifyUpdate));
}

TEST_F(BasicSettingsPageTest, ALanguageAppliesOnlyOnceConfirmedAndThenRelaunches)
{
    open();
    choose(language(), 0);
    EXPECT_FALSE(shows("language_change_reboot"));

    choose(language(), 4);
    click("IDS_BTN_TEXT_CANCEL");
    EXPECT_EQ(language()->currentText(), "English");
    EXPECT_THAT(app.calls, IsEmpty());

    choose(language(), 4);
    click("IDS_BTN_TEXT_CONFIRM");
    EXPECT_EQ(appLanguage(), "ja");
    EXPECT_THAT(takeEvents(), ElementsAre(languageJp));
    EXPECT_THAT(app.calls, ElementsAre("restartApp"));
}

TEST_F(BasicSettingsPageTest, AChangeThatCannotBeSavedSaysSoAndHasNoEffect)
{
    open();
    const UnwritableFile full(Folders::config() + "/shared.json");
    const auto expectWarning = [this] {
        EXPECT_TRUE(shows("settings_save_failed"));
        click("IDS_OK");
    };

    click("hybrid_auto_launch");
    expectWarning();
    EXPECT_TRUE(button("hybrid_auto_launch")->isChecked());
    EXPECT_TRUE(LoginItem::isRegistered());

    choose(storageSense(), 1);
    expectWarning();
    EXPECT_EQ(storageSense()->currentIndex(), 0);

    choose(language(), 1);
    click("IDS_BTN_TEXT_CONFIRM");
    expectWarning();
    EXPECT_THAT(app.calls, IsEmpty());
    EXPECT_THAT(app.events, IsEmpty());
}

TEST_F(BasicSettingsPageTest, AQuestionGoesAwayWithItsPage)
{
    open();
    click("hybrid_kickout");
    ASSERT_TRUE(shows("Hybrid_setting_multilogout"));
    window.reset();
    EXPECT_FALSE(shows("Hybrid_setting_multilogout"));
}

} // namespace
} // namespace vantorel::test
