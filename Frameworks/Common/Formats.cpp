#include "Common/Formats.h"

#include "Common/Localization.h"

#include <QTextBoundaryFinder>

#include <array>

namespace vantorel {
namespace {

constexpr auto kDisplayPattern = u"yyyy-MM-dd HH:mm";

struct Span {
    qint64 seconds;
    const char* one;
    const char* several;
};

constexpr std::array kSpans{
    Span{86400, "time_day_ago", "time_days_ago"},
    Span{3600, "time_hour_ago", "time_hours_ago"},
    Span{60, "time_minute_ago", "time_minutes_ago"},
};

} // namespace

std::optional<QDateTime> dateFrom(const QString& text, DriveDateFormat format)
{
    const QDateTime date = format == DriveDateFormat::server ? QDateTime::fromString(text, Qt::ISODateWithMs)
                                                             : QDateTime::fromString(text, kDisplayPattern);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString dateToString(const QDateTime& date, DriveDateFormat format)
{
    return format == DriveDateFormat::server ? date.toUTC().toString(Qt::ISODate)
                                             : date.toLocalTime().toString(kDisplayPattern);
}

QString makeDiffString(const QDateTime& date, const QDateTime& now)
{
    const qint64 elapsed = date.secsTo(now);
    for (const Span& span : kSpans) {
        if (const qint64 count = elapsed / span.seconds; count > 0)
            return localized(count == 1 ? span.one : span.several, count);
    }
    return localized("time_just_now");
}

QString toHumanReadableQuotaWithLength(qint64 bytes, int floatingPointLength)
{
    return QLocale::c()
        .formattedDataSize(bytes, floatingPointLength, QLocale::DataSizeTraditionalFormat)
        .replace("bytes", "B")
        .replace("kB", "KB");
}

QString toGBSizeLimit(qint64 bytes, int floatingPointLength)
{
    return QString::number(static_cast<double>(bytes) / (1 << 30), 'f', floatingPointLength) + " GB";
}

QString truncate(const QString& text, qsizetype length)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype count = 0; count < length; ++count) {
        if (characters.toNextBoundary() < 0)
            return text;
    }
    return characters.position() == text.size() ? text : text.left(characters.position()) + u'…';
}

QString truncatedFileName(const QString& name, qsizetype maxLength)
{
    const qsizetype dot = name.lastIndexOf('.');
    const qsizetype suffixLength = name.size() - dot;
    if (dot <= 0 || suffixLength > maxLength / 2)
        return truncate(name, maxLength);
    return truncate(name.left(dot), maxLength - suffixLength) + name.mid(dot);
}

} // namespace vantorel
