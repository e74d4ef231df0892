#include "Fonts/Fonts.h"

#include "Common/Localization.h"

namespace vantorel::Fonts {
namespace {

// The same character is drawn differently in each region, and readers notice.
QString family()
{
    const QString language = appLanguage();
    const char* region = language == "ko"        ? "KR"
                         : language == "zh-Hans" ? "SC"
                         : language == "zh-Hant" ? "TC"
                                                 : "JP";
    return QString("Noto Sans CJK ") + region;
}

QFont font(int size, QFont::Weight weight)
{
    QFont result(QStringList{family()});
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(size);
    result.setWeight(weight);
    // Full hinting rounds each advance, which makes text uneven and its width depend on the scale.
    result.setHintingPreference(QFont::PreferVerticalHinting);
    return result;
}

} // namespace

QFont appFontWithSize(int size)
{
    return font(size, QFont::Normal);
}

QFont defaultFont(int size)
{
    return appFontWithSize(size);
}

QFont defaultFontMedium(int size)
{
    return font(size, QFont::Medium);
}

QFont boldFont(int size)
{
    return font(size, QFont::Bold);
}

QFont smallFont()
{
    return appFontWithSize(12);
}

QFont minFont()
{
    return appFontWithSize(11);
}

} // namespace vantorel::Fonts
