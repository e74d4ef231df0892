#include "settings/AppSettingsManager.h"

namespace vantorel {
namespace {

constexpr auto kLastLoginUser = "APP_SETTINGS";
constexpr auto kAnonymousUser = "ANONYMOUS_USER";

SettingsStorage storageOf(const QString& userID, const LoginInfo& loginInfo)
{
    return {Defaults::shared(), userID, loginInfo};
}

std::optional<SettingsData> storedRecord(const Defaults& defaults, const QString& key)
{
    return SettingsData::fromRawValue(defaults.string(key).value_or(QString()));
}

void migrateAnonymousSettings(const LoginInfo& loginInfo)
{
    const QString& userID = loginInfo.user.userID;
    const auto anonymous = storedRecord(Defaults::standard(), kAnonymousUser);
    if (!anonymous || Defaults::shared().contains(userID))
        return;
    const SettingsData settings{.loginInfo = loginInfo,
                                .notificationSettings = anonymous->notificationSettings,
                                .basicSettings = anonymous->basicSettings};
    if (storageOf(userID, loginInfo).set(settings))
        Defaults::standard().remove(kAnonymousUser);
}

} // namespace

void AppSettingsManager::updateLoginInfo(std::optional<LoginInfo> loginInfo)
{
    m_loginInfo = std::move(loginInfo);
    m_hasSignedOut = !m_loginInfo;
    // On a full disk the name of the earlier user may stay stored. Then only the next start takes that user's
    // record, never this run, for which the choice made here stands.
    const bool isRemembered = m_loginInfo ? Defaults::shared().set(kLastLoginUser, m_loginInfo->user.userID)
                                          : Defaults::shared().remove(kLastLoginUser);
    if (!isRemembered)
        qWarning("The user of the settings is not remembered for the next start");
    if (m_loginInfo)
        migrateAnonymousSettings(*m_loginInfo);
}

std::optional<SettingsData> AppSettingsManager::loadSettings() const
{
    const auto login = currentLogin();
    return login ? settings(login->user.userID) : std::nullopt;
}

std::optional<SettingsData> AppSettingsManager::settings(const QString& userID) const
{
    return storedRecord(Defaults::shared(), userID);
}

void AppSettingsManager::saveSettings(const SettingsData& settings, const QString& userID)
{
    if (!storageOf(userID, settings.loginInfo).set(settings))
        throw Error("The settings could not be saved");
}

SettingsStorage AppSettingsManager::settingsStorage() const
{
    if (const auto login = currentLogin())
        return storageOf(login->user.userID, *login);
    return {Defaults::standard(), kAnonymousUser, LoginInfo::placeholder({})};
}

std::optional<LoginInfo> AppSettingsManager::currentLogin() const
{
    if (m_loginInfo || m_hasSignedOut)
        return m_loginInfo;
    const auto lastLoginUser = Defaults::shared().string(kLastLoginUser);
    return lastLoginUser ? std::optional(LoginInfo::placeholder(*lastLoginUser)) : std::nullopt;
}

} // namespace vantorel
