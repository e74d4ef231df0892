#include "Platform/http/DownloadFile.h"

#include <QDir>

#include <cstdio>

namespace vantorel {

DownloadFile::DownloadFile(DownloadPlace place)
    : m_place(std::move(place))
{
    const QDir folder = QFileInfo(m_place.path).absoluteDir();
    if (m_place.createIntermediateDirectories)
        folder.mkpath(".");
    m_file.setFileTemplate(folder.filePath(".download-XXXXXX"));
    if (!m_file.open())
        fail(m_file.errorString());
}

void DownloadFile::write(QByteArrayView bytes)
{
    if (m_place.maxSize && m_file.pos() + bytes.size() > *m_place.maxSize)
        throw HttpError(HttpError::Kind::tooLarge, "The download is longer than it may be");
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        fail(m_file.errorString());
}

void DownloadFile::commit()
{
    if (!m_file.flush())
        fail(m_file.errorString());

    // Qt never renames over a file, and removing that first would leave a moment without either.
    if (m_place.removePreviousFile) {
        if (std::rename(QFile::encodeName(m_file.fileName()), QFile::encodeName(m_place.path)) != 0)
            fail(qt_error_string());
    } else if (!m_file.rename(m_place.path)) {
        fail(m_file.errorString());
    }
    m_file.setAutoRemove(false);
}

void DownloadFile::fail(const QString& reason) const
{
    throw HttpError(HttpError::Kind::file, "The download cannot be saved: " + reason);
}

} // namespace vantorel
