#include "Common/CommonConstants.h"
#include "Common/Localization.h"
#include "Platform/system/Codable.h"
#include "Platform/system/Defaults.h"
#include "tests/support/Testing.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <set>

namespace vantorel::test {
namespace {

std::set<QString> matches(const QString& pattern, const QString& text)
{
    std::set<QString> found;
    for (const auto& match : QRegularExpression(pattern).globalMatch(text))
        found.insert(match.captured(1));
    return found;
}

std::set<QString> checkedKeys()
{
    std::set<QString> keys;
    for (const QFileInfo& file : QDir(":/strings").entryInfoList()) {
        const auto table = fromJson<QMap<QString, QMap<QString, QString>>>(readFile(file.filePath()));
        for (const auto& [key, texts] : table.asKeyValueRange()) {
            SCOPED_TRACE((file.fileName() + ": " + key).toStdString());
            EXPECT_TRUE(keys.insert(key).second) << "stands in two tables";
            EXPECT_EQ(texts.keys(), QStringList({"en", "ja", "ko", "zh-Hans", "zh-Hant"}));
            for (const QString& text : texts) {
                EXPECT_FALSE(text.isEmpty());
                EXPECT_EQ(matches("(%[1-9])", text), matches("(%[1-9])", texts["en"]));
            }
        }
    }
    return keys;
}

TEST(Strings, EveryKeyThatTheCodeUsesStandsOnceInAllFiveLanguages)
{
    const auto keys = checkedKeys();
    for (const QString folder : {"/Frameworks", "/Networker", "/Vantorel_macOS"}) {
        for (QDirIterator file(SOURCE_DIR + folder, {"*.cpp", "*.h"}, QDir::Files,
                               QDirIterator::Subdirectories);
             file.hasNext();) {
            for (const QString& key : matches(R"re(localized\(\s*"([^"]+)"\s*[,)])re", readFile(file.next())))
                EXPECT_TRUE(keys.contains(key))
                    << key.toStdString() << " in " << file.fileName().toStdString();
        }
    }
}

TEST(Strings, AnArgumentIsNeverReadAsAFormat)
{
    EXPECT_EQ(formatted("%2 of %1, 5% %3%", {"%2 %n", "%1"}), "%1 of %2 %n, 5% %");
}

TEST(Strings, AtFirstStartTheLanguageOfTheSystemIsStored)
{
    qputenv("LANGUAGE", "ja");
    ASSERT_FALSE(Defaults::shared().contains(CommonConstants::appLanguage));
    EXPECT_EQ(appLanguage(), "ja");
    EXPECT_EQ(Defaults::shared().string(CommonConstants::appLanguage), "ja");
}

TEST(Strings, TheFirstLanguageFitsTheLocaleAndAChangeTakesEffect)
{
    for (const auto& [locale, code] : {std::pair{"ko_KR", "ko"},
                                       {"ja_JP", "ja"},
                                       {"zh_CN", "zh-Hans"},
                                       {"zh_HK", "zh-Hant"},
                                       {"de_DE", "en"}})
        EXPECT_EQ(languageCodeFor(QLocale(locale)), code);
    EXPECT_EQ(localized("time_days_ago", 3), "3 days ago");
    setAppLanguage("ja");
    EXPECT_EQ(localized("time_days_ago", 3), "3日前");
}

} // namespace
} // namespace vantorel::test
