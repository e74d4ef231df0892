#pragma once

#include <QString>

namespace vantorel::sandbox {

/// Empty if the file cannot be read.
QByteArray contentsOf(const QString& path);

/// Replaces a file in one step, for the user's eyes only, and makes the folders above it. Throws `Error`.
void save(const QString& path, const QByteArray& bytes);

/// Random hexadecimal digits, fit for a password.
QString randomToken(int length = 32);

} // namespace vantorel::sandbox
