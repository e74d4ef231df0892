#include "settings/StoredSwitch.h"

#include "Common/Localization.h"
#include "toolkit/VantorelAlert.h"

namespace vantorel {

bool saveOrWarn(const SettingsStorage& storage, const std::function<void(SettingsData&)>& change)
{
    const bool isSaved = storage.update(change);
    if (!isSaved)
        VantorelAlert::show(localized("IDS_DRIVE_NAME_KX"), localized("settings_save_failed"));
    return isSaved;
}

StoredSwitch::StoredSwitch(SettingsStorage storage, bool BasicSettingData::* field)
    : m_storage(std::move(storage))
    , m_field([field](SettingsData& settings) -> bool& { return settings.basicSettings.*field; })
{}

StoredSwitch::StoredSwitch(SettingsStorage storage, bool NotificationSettingsData::* field)
    : m_storage(std::move(storage))
    , m_field([field](SettingsData& settings) -> bool& { return settings.notificationSettings.*field; })
{}

bool StoredSwitch::isOn() const
{
    SettingsData settings = m_storage.get();
    return m_field(settings);
}

bool StoredSwitch::store(bool isOn) const
{
    return isOn == this->isOn()
           || m_storage.update([&](SettingsData& settings) { m_field(settings) = isOn; });
}

bool StoredSwitch::storeOrWarn(bool isOn) const
{
    return saveOrWarn(m_storage, [&](SettingsData& settings) { m_field(settings) = isOn; });
}

void StoredSwitch::onChange(const QObject* context, ToggleAction handler) const
{
    m_storage.observe(context, [field = m_field, handler = std::move(handler),
                                wasOn = std::make_shared<bool>(isOn())](SettingsData settings) {
        const bool isOn = field(settings);
        if (std::exchange(*wasOn, isOn) != isOn)
            handler(isOn);
    });
}

void StoredSwitch::bind(QAbstractButton* control, ToggleAction onRequest) const
{
    onChange(control, [control](bool isOn) { control->setChecked(isOn); });
    QObject::connect(control, &QAbstractButton::clicked, control,
                     [stored = *this, control, onRequest = std::move(onRequest)](bool isWanted) {
                         control->setChecked(stored.isOn());
                         if (onRequest)
                             onRequest(isWanted);
                         else
                             stored.storeOrWarn(isWanted);
                     });
}

} // namespace vantorel
