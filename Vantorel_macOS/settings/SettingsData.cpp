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

/// The compact text of one value of any kind, which the JSON library writes only inside an array.
QByteArray valueText(const QJsonValue& value)
{
    const QByteArray text = jsonText(QJsonArray{value});
    return text.sliced(1, text.size() - 2);
}

/// The JSON library sorts the members of an object, and a record is read more easily in the order of its
/// fields, so the text is put together here.
template <class Record>
QByteArray textInFieldOrder(const Record& record, auto fieldText)
{
    QByteArray text = "{";
    forEachField(record, [&](QLatin1StringView key, const auto& field) {
        if (text.size() > 1)
            text += ',';
        text += valueText(QString(key)) + ':' + fieldText(field);
    });
    return text + '}';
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
    SettingsData stored = *this;
    stored.connectionSettings.password.clear();
    const auto plainText = [](const auto& field) { return valueText(vantorel::encode(field)); };
    // The login keeps the form that its own type gives it.
    return QString::fromUtf8(textInFieldOrder(stored, [&]<class Field>(const Field& field) {
        if constexpr (std::is_same_v<Field, LoginInfo>)
            return plainText(field);
        else
            return textInFieldOrder(field, plainText);
    }));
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
