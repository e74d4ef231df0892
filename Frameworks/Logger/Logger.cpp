#include "Logger/Logger.h"

#include "Platform/system/Folders.h"
#include "Platform/system/Scheduler.h"

#include <QCoreApplication>
#include <QMutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <array>
#include <cstdlib>
#include <unordered_map>

namespace vantorel::Logger {
namespace {

constexpr std::size_t kFileSize = 5 * 1024 * 1024;
constexpr std::size_t kOlderFiles = 4;
constexpr qsizetype kLongestMessage = 8000;

/// A flood from outside, say of malformed messages, would otherwise rotate away all that came before it. So
/// a place in the code writes this many lines of a kind within a window, and the rest are only counted.
constexpr int kLinesInAWindow = 20;
constexpr Duration kWindow = 60s;
/// Lines of a kind are told apart by where they are written and by how their text begins.
constexpr qsizetype kKindPrefix = 24;
/// Kinds beyond this are not held back, so that the count itself stays small.
constexpr std::size_t kKindsCounted = 512;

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

struct Burst {
    Duration start;
    int written = 0;
    qint64 heldBack = 0;
    LogLevel level;
    LogCategory category;
    Logger::Location where;
    QString sample;
};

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
    std::unordered_map<QString, Burst> bursts;
    Duration nextSweep{};
};

Log& log()
{
    // Never destroyed: destructors of other singletons may still log.
    static auto* const instance = [] {
        auto* const made = new Log;
        // A flood's count would otherwise go with the program.
        std::atexit(tellHeldBackNow);
        return made;
    }();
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

void output(LogLevel level, LogCategory category, const QString& text, Location where)
{
    const QString line =
        QString("[%1] %2%3").arg(kCategoryNames.at(qToUnderlying(category)), log().userTag, text);
    const std::string function = functionOf(where);
    log().output.log({fileOf(where), static_cast<int>(where.line()), function.c_str()},
                     kLevels.at(qToUnderlying(level)), spdlog::string_view_t(line.toUtf8().constData()));
}

void tellHeldBack(Burst& burst)
{
    if (burst.heldBack > 0) {
        output(burst.level, burst.category,
               QString("\"%1…\" repeated %2 times").arg(burst.sample).arg(std::exchange(burst.heldBack, 0)),
               burst.where);
    }
}

/// Whether the line is to be written, or only counted.
bool admits(LogLevel level, LogCategory category, const QString& text, Location where)
{
    Log& self = log();
    const Duration now = Scheduler::shared().now();
    // Ended bursts are told of once a while, and not each time, because there may be hundreds of them.
    if (now >= self.nextSweep) {
        self.nextSweep = now + 1s;
        for (auto entry = self.bursts.begin(); entry != self.bursts.end();) {
            if (now - entry->second.start < kWindow) {
                ++entry;
                continue;
            }
            tellHeldBack(entry->second);
            entry = self.bursts.erase(entry);
        }
    }

    const QString kind =
        QString("%1:%2:%3").arg(where.file_name()).arg(where.line()).arg(text.left(kKindPrefix));
    auto found = self.bursts.find(kind);
    if (found == self.bursts.end()) {
        if (self.bursts.size() < kKindsCounted)
            self.bursts.emplace(kind, Burst{now, 1, 0, level, category, where, text.left(80)});
        return true;
    }
    Burst& burst = found->second;
    if (now - burst.start >= kWindow) {
        tellHeldBack(burst);
        burst.start = now;
        burst.written = 0;
    }
    if (++burst.written <= kLinesInAWindow)
        return true;
    if (burst.heldBack++ == 0)
        burst.sample = text.left(80);
    return false;
}

} // namespace

void tellHeldBackNow()
{
    const QMutexLocker lock(&log().mutex);
    for (auto& [kind, burst] : log().bursts)
        tellHeldBack(burst);
}

void write(LogLevel level, LogCategory category, const QString& message, Location where)
{
    // Text from outside must neither flood the log nor pass for a line of its own.
    const QString text = message.left(kLongestMessage).replace('\r', ' ').replace('\n', "\n    ");
    const QMutexLocker lock(&log().mutex);
    if (!log().output.should_log(kLevels.at(qToUnderlying(level))) || !admits(level, category, text, where))
        return;
    output(level, category, text, where);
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
