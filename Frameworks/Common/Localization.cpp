#include "Common/Localization.h"

#include "Common/CommonConstants.h"
#include "Platform/system/Codable.h"
#include "Platform/system/Defaults.h"

#include <QDir>
#include <QHash>

namespace vantorel {
namespace {

QHash<QString, QString> loadTexts(const QString& language)
{
    QHash<QString, QString> texts;
    for (const QFileInfo& entry : QDir(":/strings").entryInfoList()) {
        QFile file(entry.filePath());
        file.open(QIODevice::ReadOnly);
        const QJsonObject table = parseJson(file.readAll()).toObject();
        for (auto row = table.begin(); row != table.end(); ++row) {
            const QJsonObject translations = row->toObject();
            texts.insert(row.key(),
                         translations[translations.contains(language) ? language : "en"].toString());
        }
    }
    return texts;
}

std::optional<QHash<QString, QString>> currentTexts;

} // namespace

QString appLanguage()
{
    if (const auto stored = Defaults::shared().string(CommonConstants::appLanguage))
        return *stored;
    const QString code = languageCodeFor(QLocale(QLocale::system().uiLanguages().value(0)));
    Defaults::shared().set(CommonConstants::appLanguage, code);
    return code;
}

void setAppLanguage(const QString& code)
{
    Defaults::shared().set(CommonConstants::appLanguage, code);
    currentTexts.reset();
    appLanguageChanged().send();
}

Subject<>& appLanguageChanged()
{
    static Subject<> subject;
    return subject;
}

QString languageCodeFor(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Korean: return "ko";
    case QLocale::Japanese: return "ja";
    case QLocale::Chinese: return locale.script() == QLocale::TraditionalHanScript ? "zh-Hant" : "zh-Hans";
    default: return "en";
    }
}

QString localized(const QString& key)
{
    if (!currentTexts)
        currentTexts = loadTexts(appLanguage());
    return currentTexts->value(key, key);
}

QString formatted(const QString& format, const QStringList& arguments)
{
    QString text;
    for (qsizetype at = 0; at < format.size(); ++at) {
        const bool isPlaceholder =
            format[at] == '%' && at + 1 < format.size() && format[at + 1] >= '1' && format[at + 1] <= '9';
        if (isPlaceholder)
            text += arguments.value(format[++at].digitValue() - 1);
        else
            text += format[at];
    }
    return text;
}

} // namespace vantorel
