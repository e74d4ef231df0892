#include "Common/Localization.h"
#include "Platform/desktop/SecretStore.h"
#include "Platform/system/Folders.h"
#include "settings/AppSettingsManager.h"
#include "tests/settings/UnwritableFile.h"
#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"

namespace vantorel::test {
namespace {

using Language = BasicSettingData::Language;

const LoginInfo kMina{.userKey = "key-1", .user = {"Mina Park", "mina@example.test"}};

SettingsData decoded(const QString& members)
{
    return SettingsData::fromRawValue(R"({"loginInfo":)" + toJson(kMina) + ',' + members + '}').value();
}

TEST(SettingsData, WritesEveryKeyAndNoSecret)
{
    setAppLanguage("ja");
    SettingsData settings{kMina};
    settings.loginInfo.cookies = {"SESSION=cookie-secret"};
    settings.connectionSettings.password = "proxy-secret";

    // Compared as text, because the members keep the order of the fields.
    EXPECT_EQ(
        settings.rawValue(),
        QString(R"({"loginInfo":)" + toJson(kMina)
                + R"(,"notificationSettings":{"notifyUpdate":true,"notifyLock":true,"notifyInvite":true,)"
                  R"("notifyDelete":true},"connectionSettings":{"proxyEnable":false,"type":"HTTP/HTTPS",)"
                  R"("server":"","port":"","username":"","password":""},"basicSettings":)"
                  R"({"language":"japanese","hideIcon":false,"autoLogin":false,"autoRun":true,)"
                  R"("disableDuplicateLogin":false,"storageSenseTime":0,"errorLogRecordSetting":true}})"));
    EXPECT_EQ(SettingsData::fromRawValue(settings.rawValue()), SettingsData{kMina});
}

TEST(SettingsData, DamageCostsOnlyTheDamagedMember)
{
    SettingsData expected{kMina};
    EXPECT_EQ(decoded(R"("notificationSettings": "x", "connectionSettings": null, "listReadNotices": [1])"),
              expected);
    EXPECT_EQ(decoded(R"("connectionSettings": {"type": "socks"}, "basicSettings": [])"), expected);

    expected.notificationSettings.notifyDelete = false;
    expected.connectionSettings.type = ConnectionSettingsData::ConnectionType::SOCKET;
    expected.basicSettings.hideIcon = true;
    EXPECT_EQ(decoded(R"("notificationSettings": {"notifyLock": 0, "notifyDelete": false},
                         "connectionSettings": {"type": "SOCKS", "port": 8080},
                         "basicSettings": {"autoLogin": null, "autoRun": "no", "storageSenseTime": 1.5,
                                           "hideIcon": true})"),
              expected);

    for (const char* text : {"", "{", "[]", "{}", R"({"loginInfo": 1, "basicSettings": {}})"})
        EXPECT_FALSE(SettingsData::fromRawValue(text)) << text;
    // A record that another program wrote more loosely than JSON allows is as unreadable as a broken one.
    const QString written = SettingsData{kMina}.rawValue();
    for (const QString& loose : {QString(written).replace("Mina Park", "Mina\tPark"),
                                 QString(written).replace(":0,", ":0.,"), written + " x"})
        EXPECT_FALSE(SettingsData::fromRawValue(loose)) << loose.toStdString();
}

TEST(SettingsData, LanguageFollowsTheAppLanguageAndNotTheRecord)
{
    const auto language = [] {
        return decoded(R"("basicSettings": {"language": "chineseSimple"})").basicSettings.language;
    };
    EXPECT_EQ(language(), Language::korean);
    for (const auto& [code, expected] : {std::pair{"ja", Language::japanese},
                                         {"zh-Hant", Language::chineseTradition},
                                         {"ko-KR", Language::english},
                                         {"", Language::english}}) {
        setAppLanguage(code);
        EXPECT_EQ(language(), expected) << code;
    }
}

struct AppSettingsManagerTest : testing::Test {
    AppSettingsManagerTest()
    {
        EXPECT_TRUE(manager.settingsStorage().update([](SettingsData& settings) {
            settings.notificationSettings.notifyLock = false;
            settings.connectionSettings.server = "proxy.example.test";
            settings.basicSettings.storageSenseTime = 14;
        }));
    }

    static bool hasAnonymousRecord() { return Defaults::standard().contains("ANONYMOUS_USER"); }

    AppSettingsManager manager;
};

TEST_F(AppSettingsManagerTest, FirstLoginTakesOverTheAnonymousChoicesButNotTheProxy)
{
    EXPECT_FALSE(manager.loadSettings());
    manager.updateLoginInfo(kMina);

    SettingsData expected{kMina};
    expected.notificationSettings.notifyLock = false;
    expected.basicSettings.storageSenseTime = 14;
    EXPECT_EQ(manager.loadSettings(), expected);
    EXPECT_FALSE(hasAnonymousRecord());

    const AppSettingsManager nextStart;
    EXPECT_EQ(nextStart.loadSettings(), expected);
    EXPECT_EQ(nextStart.settingsStorage().get(), expected);

    manager.updateLoginInfo(std::nullopt);
    EXPECT_FALSE(Defaults::shared().contains("APP_SETTINGS"));
    EXPECT_EQ(manager.settingsStorage().get(), SettingsData{LoginInfo::placeholder({})});
    EXPECT_EQ(manager.settings(kMina.user.userID), expected);
}

TEST_F(AppSettingsManagerTest, LoginNeverOverwritesARecordEvenAnUnreadableOne)
{
    Defaults::shared().set(kMina.user.userID, 7);
    manager.updateLoginInfo(kMina);

    EXPECT_EQ(Defaults::shared().value(kMina.user.userID), 7);
    EXPECT_FALSE(manager.loadSettings());
    EXPECT_EQ(manager.settingsStorage().get(), SettingsData{kMina});
    EXPECT_TRUE(hasAnonymousRecord());
}

TEST_F(AppSettingsManagerTest, AFailedSaveIsReportedAndLosesNothing)
{
    {
        const UnwritableFile full(Folders::config() + "/shared.json");
        manager.updateLoginInfo(kMina);
        EXPECT_TRUE(hasAnonymousRecord());
        EXPECT_THROW(manager.saveSettings({kMina}, kMina.user.userID), Error);
        EXPECT_FALSE(manager.loadSettings());
    }
    manager.updateLoginInfo(kMina);
    EXPECT_EQ(manager.settingsStorage().get().basicSettings.storageSenseTime, 14);
}

TEST_F(AppSettingsManagerTest, AFailedLogoutWriteLeavesNoUserInUse)
{
    manager.updateLoginInfo(kMina);
    {
        const UnwritableFile full(Folders::config() + "/shared.json");
        manager.updateLoginInfo(std::nullopt);
        EXPECT_TRUE(Defaults::shared().contains("APP_SETTINGS"));
        EXPECT_FALSE(manager.loadSettings());
        EXPECT_EQ(manager.settingsStorage().get(), SettingsData{LoginInfo::placeholder({})});
    }
    // The next start cannot know of the logout, and takes the user who was remembered.
    EXPECT_EQ(AppSettingsManager().loadSettings().value().basicSettings.storageSenseTime, 14);
}

TEST_F(AppSettingsManagerTest, TheProxyPasswordGoesToTheKeyringAndStaysThere)
{
    const SessionBus bus;
    const Keyring keyring;
    manager.updateLoginInfo(kMina);
    const SettingsStorage storage = manager.settingsStorage();
    ASSERT_TRUE(
        storage.update([](SettingsData& settings) { settings.connectionSettings.password = "sesame"; }));
    ASSERT_TRUE(storage.update([](SettingsData& settings) { settings.basicSettings.hideIcon = true; }));

    EXPECT_EQ(run(SecretStore::read("proxy-password/" + kMina.user.userID)), "sesame");
    EXPECT_FALSE(readFile(Folders::config() + "/shared.json").contains("sesame"));
}

} // namespace
} // namespace vantorel::test
