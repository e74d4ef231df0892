#pragma once

#include "settings/SettingsStorage.h"
#include "toolkit/Toggles.h"

namespace vantorel {

/// Stores a change that the user asked for, and tells the user if that fails.
bool saveOrWarn(const SettingsStorage& storage, const std::function<void(SettingsData&)>& change);

/// One Boolean of the stored record.
class StoredSwitch {
public:
    StoredSwitch(SettingsStorage storage, bool BasicSettingData::* field);
    StoredSwitch(SettingsStorage storage, bool NotificationSettingsData::* field);

    bool isOn() const;

    /// Both answer whether the value was stored. The second tells the user if it was not.
    bool store(bool isOn) const;
    bool storeOrWarn(bool isOn) const;

    /// Calls `handler` after each change of the value, whoever makes it, for as long as `context` lives.
    void onChange(const QObject* context, ToggleAction handler) const;

    /// A toggle that always shows what is stored. A click only tells `onRequest` what the user wants; with
    /// no such handler it stores that.
    template <class Toggle = CheckBox>
    Toggle* toggle(const QString& label, ToggleAction onRequest = {}) const
    {
        auto* const control = new Toggle(label, isOn(), {});
        bind(control, std::move(onRequest));
        return control;
    }

private:
    void bind(QAbstractButton* control, ToggleAction onRequest) const;

    SettingsStorage m_storage;
    std::function<bool&(SettingsData&)> m_field;
};

} // namespace vantorel
