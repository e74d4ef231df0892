#pragma once

#include "Platform/system/Defaults.h"
#include "settings/SettingsData.h"

#include <functional>

namespace vantorel {

/// The place of one settings record. It keeps no copy: each read and each write goes to the defaults.
class SettingsStorage {
public:
    /// While nothing readable is stored under `key`, the record is the default one for `loginInfo`.
    SettingsStorage(Defaults& defaults, QString key, LoginInfo loginInfo);

    SettingsData get() const;

    /// False, with the earlier record still in place, if it could not be written.
    [[nodiscard]] bool set(const SettingsData& settings) const;
    [[nodiscard]] bool update(const std::function<void(SettingsData&)>& change) const;

    /// Calls `handler` now, and after each change, whoever makes it, for as long as `context` lives.
    void observe(const QObject* context, const std::function<void(const SettingsData&)>& handler) const;

private:
    Defaults* m_defaults;
    QString m_key;
    LoginInfo m_loginInfo;
};

} // namespace vantorel
