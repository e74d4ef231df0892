#include "Sandbox/extension/RemoteDrive.h"

#include "Networker/Networker.h"
#include "Sandbox/base/Files.h"

#include <QTemporaryDir>

namespace vantorel::sandbox {

Task<std::optional<Version>> RemoteDrive::versionOf(QString id)
{
    const auto entry = co_await find(id);
    co_return entry ? std::optional(entry->version) : std::nullopt;
}

Task<> RemoteDrive::createFolder(QString id)
{
    co_await folderId(id);
}

Task<> RemoteDrive::upload(QString id, Version version, QByteArray content, bool overwrite)
{
    const QString parent = co_await folderId(parentOf(id));
    const QString time =
        QDateTime::fromMSecsSinceEpoch(version.modified, Qt::UTC).toString(Qt::ISODateWithMs);
    const CheckUploadResponseModel place =
        co_await Networker::shared().checkUpload(parent, nameOf(id), content.size(), time, {}, overwrite,
                                                 /*autoCorrectName*/ false, /*suffixOnDuplicate*/ false);
    co_await Networker::shared().upload(place.uploadUrl, content);
    m_entries.insert(id, {place.fileId, version});
}

Task<bool> RemoteDrive::holds(QString id, QByteArray content)
{
    const auto entry = co_await find(id);
    if (!entry || entry->version.size != content.size())
        co_return false;

    const QTemporaryDir scratch;
    const QString copy = scratch.filePath("copy");
    ProgressStream transfer =
        Networker::shared().download(entry->downloadUrl, [copy](const auto&) { return DownloadPlace{copy}; });
    while (const auto event = co_await transfer.next()) {
        if (event->get().completed())
            co_return contentsOf(copy) == content;
    }
    co_return false;
}

Task<std::optional<RemoteDrive::Entry>> RemoteDrive::find(QString id)
{
    const QString folder = parentOf(id);
    if (!m_entries.contains(id) && !m_listed.contains(folder)) {
        if (const auto parent = co_await find(folder); parent && parent->version.isFolder()) {
            // The sandbox's service lists a folder on one page.
            const FileListResponse list = co_await Networker::shared().getFileList(parent->fileId);
            for (const File& file : list.files) {
                const Version version = file.fileType == FileType::folder
                                            ? Version()
                                            : Version{file.fileSize, file.modifiedTimeInMillis};
                m_entries.insert(folder + '/' + file.fileName,
                                 {file.fileId, version, file.downloadUrl.value_or("")});
            }
        }
        m_listed.insert(folder);
    }
    co_return m_entries.contains(id) ? std::optional(m_entries[id]) : std::nullopt;
}

Task<QString> RemoteDrive::folderId(QString id)
{
    if (const auto entry = co_await find(id))
        co_return entry->fileId;
    const QString parent = co_await folderId(parentOf(id));
    const File folder = co_await Networker::shared().createFolder(parent, nameOf(id));
    m_entries.insert(id, {folder.fileId});
    co_return folder.fileId;
}

} // namespace vantorel::sandbox
