#pragma once

#include "Platform/system/Task.h"

#include <QString>

#include <source_location>

namespace vantorel {

enum class LogCategory {
    general,
    login,
    fileTransfer,
    webPage,
    syncReport,
    push,
    notification,
    update,
    notice,
    logUpload,
    fileManager,
    network,
    reauthorization,
    extension,
};

enum class LogLevel { debug, info, warn, error };

/// The log: a few files of bounded size in the user's state folder. Any thread may write to it.
/// Never log a cookie, a password or a transfer code: users send these files to us.
namespace Logger {

using Location = std::source_location;

void write(LogLevel level, LogCategory category, const QString& message,
           Location where = Location::current());
void debug(LogCategory category, const QString& message, Location where = Location::current());
void info(LogCategory category, const QString& message, Location where = Location::current());
void warn(LogCategory category, const QString& message, Location where = Location::current());
void error(LogCategory category, const QString& message, Location where = Location::current());

/// Writes how many lines of each kind were only counted so far, as a log about to be sent or a program
/// about to end must have it. A program's end does so by itself.
void tellHeldBackNow();

/// Sends Qt's own warnings, and so those of the platform layer, to the log.
void captureQtMessages();

/// While recording, debug lines are written too. A process starts without.
void setErrorLogRecordingEnabled(bool isEnabled);

/// Names the user in the lines that follow; empty for nobody.
void setUserId(const QString& userId);

/// Each program of the product writes files under its own name into this one folder.
QString logFolder();

/// The folder in which the archive for support is put together.
QString createStorageFolder();
void deleteStorageLogFolder();

/// Zips the log files into the storage folder, and answers the archive's path. Throws `Error`.
Task<QString> compressLogFile();

} // namespace Logger
} // namespace vantorel
