#pragma once

#include "Platform/system/Codable.h"
#include "QXLogin/LoginInfo.h"

namespace vantorel {

/// Which kinds of local notification are posted.
struct NotificationSettingsData {
    bool notifyUpdate = true;
    bool notifyLock = true;
    bool notifyInvite = true;
    bool notifyDelete = true;
    CODABLE(notifyUpdate, notifyLock, notifyInvite, notifyDelete)

    bool operator==(const NotificationSettingsData&) const = default;
};

struct ConnectionSettingsData {
    enum class ConnectionType { HTTPS, SOCKET };

    bool proxyEnable = false;
    ConnectionType type = ConnectionType::HTTPS;
    QString server;
    QString port;
    QString username;
    /// Always empty in the JSON form: storing a record hands the password to the secret store.
    QString password;
    CODABLE(proxyEnable, type, server, port, username, password)

    bool operator==(const ConnectionSettingsData&) const = default;
};

struct BasicSettingData {
    enum class Language { english, korean, chineseSimple, chineseTradition, japanese };

    /// English for a code that we do not know, Korean while none is stored.
    static Language currentLanguage();
    static QString appLanguageCode(Language language);

    /// Written, but never read back: the app language is one for all users.
    Language language = currentLanguage();
    /// Keeps our windows out of the task bar.
    bool hideIcon = false;
    bool autoLogin = false;
    /// Start with the desktop session.
    bool autoRun = true;
    /// Sign the user's other devices out when this one signs in.
    bool disableDuplicateLogin = false;
    /// Days after which an unused file becomes online-only; 0 for never.
    qint64 storageSenseTime = 0;
    bool errorLogRecordSetting = true;
    CODABLE(language, hideIcon, autoLogin, autoRun, disableDuplicateLogin, storageSenseTime,
            errorLogRecordSetting)

    bool operator==(const BasicSettingData&) const = default;
};

/// All that is kept for one user. `SettingsData{loginInfo}` is the default record.
struct SettingsData {
    LoginInfo loginInfo;
    NotificationSettingsData notificationSettings;
    ConnectionSettingsData connectionSettings;
    BasicSettingData basicSettings;
    CODABLE(loginInfo, notificationSettings, connectionSettings, basicSettings)

    bool operator==(const SettingsData&) const = default;

    /// None unless the text is a JSON object with a login. Any other damaged member takes its default.
    static std::optional<SettingsData> fromRawValue(const QString& text);
    QString rawValue() const;

    SettingsData replacingLoginInfoField(const QString& bannerRevision) const;
};

constexpr auto rawValues(ConnectionSettingsData::ConnectionType)
{
    using enum ConnectionSettingsData::ConnectionType;
    return std::to_array<RawValue<ConnectionSettingsData::ConnectionType>>({
        {HTTPS, "HTTP/HTTPS"},
        {SOCKET, "SOCKS"},
    });
}

constexpr auto rawValues(BasicSettingData::Language)
{
    using enum BasicSettingData::Language;
    return std::to_array<RawValue<BasicSettingData::Language>>({
        {english, "english"},
        {korean, "korean"},
        {chineseSimple, "chineseSimple"},
        {chineseTradition, "chineseTradition"},
        {japanese, "japanese"},
    });
}

template <>
struct Coder<SettingsData> {
    static SettingsData decode(const QJsonValue& json, const CodingPath& path);
    static QJsonValue encode(SettingsData settings);
};

} // namespace vantorel
