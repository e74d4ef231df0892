#include "settings/SettingsData.h"

#include "Common/CommonConstants.h"
#include "Platform/system/Defaults.h"

namespace vantorel {
namespace {

using Language = BasicSettingData::Language;

constexpr auto kLanguageCodes = std::to_array<RawValue<Language>>({
    {Language::english, "en"},
    {Language::korean, "ko"},
    {Language::chineseSimple, "zh-Hans"},
    {Language::chineseTradition, "zh-Hant"},
    {Language::japanese, "ja"},
});

/// A member that is missing or damaged keeps its default, and costs none of the others.
template <class Record>
Record decodeLeniently(const QJsonValue& json)
{
    Record record;
    forEachField(record, [&]<class Field>(QLatin1StringView key, Field& field) {
        try {
            field = decode<Field>(json[key]);
        } catch (const DecodingError&) { // NOLINT(bugprone-empty-catch): the default stays
        }
    });
    return record;
}

} // namespace

Language BasicSettingData::currentLanguage()
{
    const auto code = Defaults::shared().string(CommonConstants::appLanguage);
    if (!code)
        return Language::korean;
    const auto* const entry = std::ranges::find(kLanguageCodes, *code, &RawValue<Language>::text);
    return entry == kLanguageCodes.end() ? Language::english : entry->value;
}

QString BasicSettingData::appLanguageCode(Language language)
{
    return std::ranges::find(kLanguageCodes, language, &RawValue<Language>::value)->text;
}

std::optional<SettingsData> SettingsData::fromRawValue(const QString& text)
{
    try {
        return fromJson<SettingsData>(text.toUtf8());
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

QString SettingsData::rawValue() const
{
    return QString::fromUtf8(toJson(*this));
}

SettingsData SettingsData::replacingLoginInfoField(const QString& bannerRevision) const
{
    SettingsData copy = *this;
    copy.loginInfo.bannerRevision = bannerRevision;
    return copy;
}

SettingsData Coder<SettingsData>::decode(const QJsonValue& json, const CodingPath& path)
{
    expectType(json, QJsonValue::Object, path);
    SettingsData settings{
        vantorel::decode<LoginInfo>(json["loginInfo"], path.member("loginInfo")),
        decodeLeniently<NotificationSettingsData>(json["notificationSettings"]),
        decodeLeniently<ConnectionSettingsData>(json["connectionSettings"]),
        decodeLeniently<BasicSettingData>(json["basicSettings"]),
    };
    settings.basicSettings.language = BasicSettingData::currentLanguage();
    return settings;
}

QJsonValue Coder<SettingsData>::encode(SettingsData settings)
{
    settings.connectionSettings.password.clear();
    QJsonObject object;
    forEachField(settings, [&](QLatin1StringView key, const auto& field) {
        object.insert(key, vantorel::encode(field));
    });
    return object;
}

} // namespace vantorel
