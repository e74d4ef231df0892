#include "Sandbox/service/Storage.h"

#include "Sandbox/base/Files.h"
#include "Sandbox/service/Http.h"

#include <QDirIterator>

namespace vantorel::sandbox {
namespace {

constexpr auto kRootId = "root";
constexpr auto kEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

void checkName(const QString& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains(QChar::Null))
        throw Refusal(400, "INVALID_RESOURCE_NAME", "The name is not allowed");
}

} // namespace

Storage::Storage(const QString& folder)
    : m_folder(QDir::cleanPath(folder))
{
    QDir().mkpath(m_folder);
}

QFileInfo Storage::locate(const QString& id) const
{
    if (id == kRootId)
        return QFileInfo(m_folder);
    const QString path = QString::fromUtf8(QByteArray::fromBase64(id.toLatin1(), kEncoding));
    std::ranges::for_each(path.split('/'), checkName);
    return QFileInfo(m_folder + '/' + path);
}

QFileInfo Storage::existing(const QString& id) const
{
    QFileInfo item = locate(id);
    if (!item.exists())
        throw Refusal(404, "NOT_FOUND", "There is no such item");
    return item;
}

QFileInfo Storage::child(const QString& folderId, const QString& name) const
{
    checkName(name);
    const QFileInfo folder = existing(folderId);
    if (!folder.isDir())
        throw Refusal(400, "INVALID_PARAMETER", "The parent is not a folder");
    return QFileInfo(folder.filePath() + '/' + name);
}

QString Storage::idOf(const QFileInfo& item) const
{
    return idOfPath(pathOf(item));
}

QString Storage::idOfPath(const QString& path)
{
    return path.isEmpty() ? QByteArray(kRootId) : path.toUtf8().toBase64(kEncoding);
}

void Storage::store(const QString& id, const QByteArray& content, const QDateTime& modified) const
{
    QFile file(locate(id).filePath());
    save(file.fileName(), content);
    if (!file.open(QIODevice::ReadOnly) || !file.setFileTime(modified, QFile::FileModificationTime))
        throw Error("Cannot set the time of " + file.fileName());
}

QFileInfoList Storage::files() const
{
    QFileInfoList found;
    for (QDirIterator entry(m_folder, QDir::Files, QDirIterator::Subdirectories); entry.hasNext();)
        found << entry.nextFileInfo();
    return found;
}

QString Storage::pathOf(const QFileInfo& item) const
{
    return item.filePath().mid(m_folder.size() + 1);
}

} // namespace vantorel::sandbox
