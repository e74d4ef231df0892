#include "settings/SettingsStorage.h"

namespace vantorel {

SettingsStorage::SettingsStorage(Defaults& defaults, QString key, LoginInfo loginInfo)
    : m_defaults(&defaults)
    , m_key(std::move(key))
    , m_loginInfo(std::move(loginInfo))
{}

SettingsData SettingsStorage::get() const
{
    const auto text = m_defaults->string(m_key);
    const auto stored = text ? SettingsData::fromRawValue(*text) : std::nullopt;
    return stored.value_or(SettingsData{m_loginInfo});
}

bool SettingsStorage::set(const SettingsData& settings) const
{
    return m_defaults->set(m_key, settings.rawValue());
}

bool SettingsStorage::update(const std::function<void(SettingsData&)>& change) const
{
    SettingsData settings = get();
    change(settings);
    return set(settings);
}

void SettingsStorage::observe(const QObject* context,
                              const std::function<void(const SettingsData&)>& handler) const
{
    m_defaults->changes().subscribe(context, [storage = *this, handler](const QString& key) {
        if (key == storage.m_key)
            handler(storage.get());
    });
    handler(get());
}

} // namespace vantorel
