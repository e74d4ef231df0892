#include "Sandbox/base/Files.h"

#include "Platform/system/Error.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cstdio>

namespace vantorel::sandbox {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void save(const QString& path, const QByteArray& bytes)
{
    // Not QSaveFile: nothing here has to outlive a power cut, and waiting for the disk slows every test.
    const QDir folder = QFileInfo(path).dir();
    QTemporaryFile file(folder.filePath(".saving"));
    if (!folder.mkpath(".") || !file.open() || file.write(bytes) != bytes.size() || !file.flush()
        || std::rename(QFile::encodeName(file.fileName()), QFile::encodeName(path)) != 0)
        throw Error("Cannot write " + path);
    file.setAutoRemove(false);
}

void appendLine(const QString& path, const QByteArray& line)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

QString randomToken(int length)
{
    QString token;
    while (token.size() < length)
        token += QString::number(QRandomGenerator::system()->bounded(16), 16);
    return token;
}

} // namespace vantorel::sandbox
