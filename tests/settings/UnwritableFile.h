#pragma once

#include <QDir>

namespace vantorel::test {

/// While this lives, nobody can write the file, not even root: a folder stands in its place.
class UnwritableFile {
public:
    explicit UnwritableFile(QString path)
        : m_path(std::move(path))
    {
        QFile::rename(m_path, m_path + ".aside");
        QDir().mkpath(m_path);
    }
    Q_DISABLE_COPY_MOVE(UnwritableFile)
    ~UnwritableFile()
    {
        QDir().rmdir(m_path);
        QFile::rename(m_path + ".aside", m_path);
    }

private:
    QString m_path;
};

} // namespace vantorel::test
