#pragma once

#include "settings/SettingsStorage.h"

namespace vantorel {

/// Keeps one settings record for each user, and an anonymous one while nobody is signed in.
class AppSettingsManager {
public:
    const std::optional<LoginInfo>& loginInfo() const { return m_loginInfo; }

    /// Remembers the user for the next start, and hands the anonymous settings to one who has none yet.
    /// With no login, forgets the user; the record stays.
    void updateLoginInfo(std::optional<LoginInfo> loginInfo);

    /// The stored record of the current user: the one signed in, or else the one who was when we last ran.
    std::optional<SettingsData> loadSettings() const;
    std::optional<SettingsData> settings(const QString& userID) const;

    /// Throws `Error` if the record could not be written.
    void saveSettings(const SettingsData& settings, const QString& userID);

    /// The place of the current user's record, or else of the anonymous one.
    SettingsStorage settingsStorage() const;

private:
    std::optional<LoginInfo> currentLogin() const;

    std::optional<LoginInfo> m_loginInfo;
    /// From a logout on, the user who was signed in when we last ran is no longer the current one.
    bool m_hasSignedOut = false;
};

} // namespace vantorel
