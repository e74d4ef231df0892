#pragma once

#include "Platform/system/Codable.h"

namespace vantorel::sandbox {

/// Empty if the file cannot be read.
QByteArray contentsOf(const QString& path);

/// The records of a file that has one in each line. A last line that is still being written is left out.
template <class Record>
QList<Record> recordsIn(const QString& path)
{
    QByteArrayList lines = contentsOf(path).split('\n');
    lines.removeLast();
    QList<Record> records;
    for (const QByteArray& line : lines)
        records << fromJson<Record>(line);
    return records;
}

/// Replaces a file in one step, for the user's eyes only, and makes the folders above it. Throws `Error`.
void save(const QString& path, const QByteArray& bytes);

/// Adds a line to a file whose folder exists.
void appendLine(const QString& path, const QByteArray& line);

/// Random hexadecimal digits, fit for a password.
QString randomToken(int length = 32);

} // namespace vantorel::sandbox
