#include "Logger/Logger.h"

#include "Platform/system/Folders.h"

#include <QCoreApplication>
#include <QMutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <array>

namespace vantorel::Logger {
namespace {

constexpr std::size_t kFileSize = 5 * 1024 * 1024;
constexpr std::size_t kOlderFiles = 4;
constexpr qsizetype kLongestMessage = 8000;

constexpr std::array kCategoryNames{"general", "login",        "transfer", "web",      "report",
                                    "push",    "notification", "update",   "notice",   "log-upload",
                                    "files",   "network",      "reauth",   "extension"};
static_assert(kCategoryNames.size() == static_cast<std::size_t>(LogCategory::extension) + 1);

constexpr std::array kLevels{spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                             spdlog::level::err};

spdlog::sink_ptr openSink()
{
    const QString program = QCoreApplication::applicationName();
    const QString path = logFolder() + '/' + (program.isEmpty() ? "Vantorel" : program) + ".log";
    try {
        return std::make_shared<spdlog::sinks::rotating_file_sink_st>(path.toStdString(), kFileSize,
                                                                      kOlderFiles);
    } catch (const spdlog::spdlog_ex&) {
        return std::make_shared<spdlog::sinks::stderr_sink_st>();
    }
}

struct Log {
    Log()
    {
        // The source file by its path in the tree, so that a line tells which part of the program wrote it.
        output.set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v (%g:%# %!)");
        // Detailed lines fill the disk and tell more than a user may expect, so they are written only while
        // the user records them for us.
        output.set_level(spdlog::level::info);
        // The lines just before a crash are the ones that matter.
        output.flush_on(spdlog::level::debug);
    }

    QMutex mutex;
    spdlog::logger output{"", openSink()};
    QString userTag;
};

Log& log()
{
    // Never destroyed: destructors of other singletons may still log.
    static auto* const instance = new Log;
    return *instance;
}

/// "Task<File> vantorel::NetworkService::getFile(QString)" becomes "NetworkService::getFile(QString)".
std::string functionOf(const Location& where)
{
    std::string_view name = where.function_name();
    const std::size_t returnType = name.rfind(' ', name.find('('));
    if (returnType != std::string_view::npos)
        name.remove_prefix(returnType + 1);
    constexpr std::string_view kNamespace = "vantorel::";
    if (name.starts_with(kNamespace))
        name.remove_prefix(kNamespace.size());
    return std::string(name);
}

/// The path in the tree, as the build gives it either from the root or from its own folder beneath it.
const char* fileOf(const Location& where)
{
    const char* path = where.file_name();
    while (std::string_view(path).starts_with("../"))
        path += 3;
    return path;
}

} // namespace

void write(LogLevel level, LogCategory category, const QString& message, Location where)
{
    // Text from outside must neither flood the log nor pass for a line of its own.
    const QString text = message.left(kLongestMessage).replace('\r', ' ').replace('\n', "\n    ");
    const QMutexLocker lock(&log().mutex);
    const QString line =
        QString("[%1] %2%3").arg(kCategoryNames.at(qToUnderlying(category)), log().userTag, text);
    const std::string function = functionOf(where);
    log().output.log({fileOf(where), static_cast<int>(where.line()), function.c_str()},
                     kLevels.at(qToUnderlying(level)), spdlog::string_view_t(line.toUtf8().constData()));
}

void debug(LogCategory category, const QString& message, Location where)
{
    write(LogLevel::debug, category, message, where);
}

void info(LogCategory category, const QString& message, Location where)
{
    write(LogLevel::info, category, message, where);
}

void warn(LogCategory category, const QString& message, Location where)
{
    write(LogLevel::warn, category, message, where);
}

void error(LogCategory category, const QString& message, Location where)
{
    write(LogLevel::error, category, message, where);
}

void captureQtMessages()
{
    log(); // Opening the log can itself make Qt warn.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        const bool isTrouble = type != QtDebugMsg && type != QtInfoMsg;
        write(isTrouble ? LogLevel::warn : LogLevel::debug, LogCategory::general, message);
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

void setErrorLogRecordingEnabled(bool isEnabled)
{
    log().output.set_level(isEnabled ? spdlog::level::debug : spdlog::level::info);
}

void setUserId(const QString& userId)
{
    const QMutexLocker lock(&log().mutex);
    log().userTag = userId.isEmpty() ? QString() : '[' + userId + "] ";
}

QString logFolder()
{
    return Folders::makePrivate(Folders::state() + "/logs");
}

} // namespace vantorel::Logger
