#include "settings/QuotaText.h"

#include "Common/Formats.h"
#include "Common/Localization.h"
#include "settings/SettingsData.h"

#include <QFile>

#include <filesystem>

namespace vantorel {
namespace {

std::optional<Capacity> plausible(qint64 total, qint64 free)
{
    if (total <= 0)
        return std::nullopt;
    return Capacity{total, std::clamp<qint64>(free, 0, total)};
}

} // namespace

std::optional<Capacity> Capacity::ofDisk(const QString& path)
{
    std::error_code error;
    const auto space = std::filesystem::space(QFile::encodeName(path).toStdString(), error);
    if (error)
        return std::nullopt;
    return plausible(static_cast<qint64>(space.capacity), static_cast<qint64>(space.available));
}

std::optional<Capacity> Capacity::ofDrive(const Quota& quota)
{
    qint64 total = 0;
    if (qAddOverflow(quota.used, quota.unused, &total))
        return std::nullopt;
    return plausible(total, quota.unused);
}

QuotaText QuotaText::describing(const std::optional<Capacity>& capacity, const QString& key)
{
    if (!capacity)
        return {localized(key, "?", "?", "?")};

    const QString total = toHumanReadableQuotaWithLength(capacity->total, 2);
    const double used = static_cast<double>(capacity->total - capacity->free);
    const QString share = QString::number(used / static_cast<double>(capacity->total) * 100, 'f', 1);

    // A mark keeps the free figure's place: searching for "1.00 GB" would also find "11.00 GB".
    const QChar mark = QChar::ObjectReplacementCharacter;
    const bool freeComesFirst = BasicSettingData::currentLanguage() == BasicSettingData::Language::english;
    const QString text =
        freeComesFirst ? localized(key, mark, total, share) : localized(key, total, mark, share);
    return {text.section(mark, 0, 0), toHumanReadableQuotaWithLength(capacity->free, 2),
            text.section(mark, 1)};
}

} // namespace vantorel
