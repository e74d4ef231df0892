#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantorel {

enum class DriveDateFormat {
    /// "2026-03-09 14:05", in local time.
    display,
    /// ISO 8601, as the service writes it.
    server,
};

std::optional<QDateTime> dateFrom(const QString& text, DriveDateFormat format);
QString dateToString(const QDateTime& date, DriveDateFormat format);

/// How long ago that was, such as "5 minutes ago", in the app language.
QString makeDiffString(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTimeUtc());

/// A byte count in the largest unit that it fills, such as "1.50 GB".
QString toHumanReadableQuotaWithLength(qint64 bytes, int floatingPointLength);

/// A byte count in gigabytes, such as "10 GB".
QString toGBSizeLimit(qint64 bytes, int floatingPointLength);

/// At most `length` characters as the user counts them, and an ellipsis if there were more.
QString truncate(const QString& text, qsizetype length);

/// Shortens the name before its extension, which stays readable.
QString truncatedFileName(const QString& name, qsizetype maxLength);

} // namespace vantorel
