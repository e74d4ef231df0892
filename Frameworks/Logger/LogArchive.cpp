#include "Logger/Logger.h"
#include "Platform/system/Error.h"
#include "Platform/system/Folders.h"

#include <QDir>

#include <zip.h>

namespace vantorel::Logger {
namespace {

QString storageFolder()
{
    return Folders::cache() + "/log-upload";
}

QString writeArchive(const QString& source, const QString& path)
{
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(QFile::encodeName(path), ZIP_CREATE | ZIP_TRUNCATE, nullptr), &zip_discard);
    if (!archive)
        throw Error("Cannot create " + path);

    // The files are read first because they grow and rotate while the archive is written.
    QList<QByteArray> contents;
    for (const QFileInfo& entry : QDir(source).entryInfoList({"*.log"}, QDir::Files)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            throw Error("Cannot read " + file.fileName());
        const QByteArray& bytes = contents.emplace_back(file.readAll());
        zip_source_t* data = zip_source_buffer(archive.get(), bytes.constData(), bytes.size(), 0);
        if (zip_file_add(archive.get(), entry.fileName().toUtf8(), data, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(data);
            throw Error(zip_strerror(archive.get()));
        }
    }
    if (contents.isEmpty())
        throw Error("There are no log files");
    if (zip_close(archive.get()) < 0)
        throw Error(zip_strerror(archive.get()));
    std::ignore = archive.release(); // zip_close has freed it
    return path;
}

} // namespace

QString createStorageFolder()
{
    return Folders::makePrivate(storageFolder());
}

void deleteStorageLogFolder()
{
    QDir(storageFolder()).removeRecursively();
}

Task<QString> compressLogFile()
{
    tellHeldBackNow();
    return inBackground(
        [source = logFolder(), path = storageFolder() + "/logs.zip"] { return writeArchive(source, path); });
}

} // namespace vantorel::Logger
