#include "BusinessLogic/FileUtils.h"

#include "Common/Formats.h"
#include "Platform/system/Error.h"

#include <QFile>

namespace vantorel::FileUtils {

std::optional<QString> filename(const QString& path)
{
    const QStringList components = path.split('/', Qt::SkipEmptyParts);
    return components.isEmpty() ? std::nullopt : std::optional(components.last());
}

std::optional<QDateTime> getDate(const QString& text)
{
    return dateFrom(text, DriveDateFormat::server);
}

QByteArray getFileData(const QString& path)
{
    QFile file(path);
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError)
        throw Error(path + ": " + file.errorString());
    return bytes;
}

} // namespace vantorel::FileUtils
