#pragma once

#include <QDateTime>

#include <optional>

namespace vantorel::FileUtils {

/// The last component of a path of the service, if it has one.
std::optional<QString> filename(const QString& path);

/// The date in a time text of the service.
std::optional<QDateTime> getDate(const QString& text);

/// Throws `Error`.
QByteArray getFileData(const QString& path);

} // namespace vantorel::FileUtils
