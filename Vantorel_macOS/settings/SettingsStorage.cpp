#include "settings/SettingsStorage.h"

#include "Logger/Logger.h"
#include "Platform/desktop/SecretStore.h"

namespace vantorel {
namespace {

Task<> keepProxyPassword(QString owner, QString password)
{
    try {
        co_await SecretStore::write("proxy-password/" + owner, password.toUtf8());
    } catch (const Error& error) {
        Logger::warn(LogCategory::general, "The proxy password is not remembered: " + describe(error));
    }
}

} // namespace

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
    if (!m_defaults->set(m_key, settings.rawValue()))
        return false;
    if (const QString& password = settings.connectionSettings.password; !password.isEmpty()) {
        // A storage is a passing value, and the keyring may keep us waiting.
        static TaskScope writes;
        writes.launch(keepProxyPassword(m_key, password));
    }
    return true;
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
