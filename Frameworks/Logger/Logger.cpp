#include "Logger/Logger.h"

#include "Platform/system/Folders.h"
#include "Platform/system/Scheduler.h"

#include <QCoreApplication>
#include <QMutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantorel::Logger {
namespace {

constexpr std::size_t kFileSize = 5 * 1024 * 1024;
constexpr std::size_t kOlderFiles = 4;
constexpr qsizetype kLongestMessage = 8000;

/// A line that is written again and again, word for word, says no more the twentieth time: within a window
/// a place in the code writes this many of the same line, and the rest are only counted. Lines that differ,
/// say by the file id of each file of a bulk change, are each worth keeping.
constexpr int kSameLinesInAWindow = 20;
constexpr Duration kSameLineWindow = 60s;
/// A place remembers this many of the texts it wrote last, so that a few lines repeated in turn are held back
/// too, while a bulk change of distinct lines costs no more than a few.
constexpr std::size_t kRecentTexts = 8;

/// A flood from outside, say of malformed messages that all differ, would otherwise rotate away all that came
/// before it. So a place in the code writes at most this much within a window, and the rest are only
/// counted. A bulk change of 10,000 files writes about a megabyte from each of its places.
constexpr qint64 kBytesFromAPlace = 4 << 20;
constexpr Duration kPlaceWindow = 1h;
constexpr qsizetype kSampleLength = 80;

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

/// One place in the code that writes to the log.
struct Place {
    std::string_view file;
    std::uint_least32_t line = 0;
    bool operator==(const Place&) const = default;
};

struct PlaceHash {
    std::size_t operator()(const Place& place) const noexcept
    {
        return qHashMulti(0, QByteArrayView(place.file), place.line);
    }
};

/// What was written within a window, lines or bytes, and what was only counted, for the one line that tells
/// of it when the window ends.
struct Window {
    Duration start;
    qint64 spent = 0;
    qint64 heldBack = 0;
    LogLevel level = LogLevel::info;
    LogCategory category = LogCategory::general;
    Logger::Location where;
    QString sample;

    /// Whether the line is over the limit, and so only counted.
    bool holdsBack(qint64 limit, const QString& text)
    {
        if (spent < limit)
            return false;
        if (heldBack++ == 0)
            sample = text.left(kSampleLength);
        return true;
    }
};

/// A text that a place wrote lately. It is known by its hash, so that long lines cost no more.
struct RecentText {
    std::size_t hash = 0;
    Window lines;
};

struct PlaceLog {
    Window bytes;
    /// The newest first.
    std::vector<RecentText> recent;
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
    std::unordered_map<Place, PlaceLog, PlaceHash> places;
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

/// Answers how many bytes the message took.
qint64 output(LogLevel level, LogCategory category, const QString& text, Location where)
{
    const QByteArray line =
        QString("[%1] %2%3").arg(kCategoryNames.at(qToUnderlying(category)), log().userTag, text).toUtf8();
    const std::string function = functionOf(where);
    log().output.log({fileOf(where), static_cast<int>(where.line()), function.c_str()},
                     kLevels.at(qToUnderlying(level)), spdlog::string_view_t(line.constData(), line.size()));
    return line.size();
}

void tell(Window& window, const QString& line)
{
    output(window.level, window.category, line, window.where);
    window.heldBack = 0;
}

void tellRepeated(Window& window)
{
    if (window.heldBack > 0)
        tell(window,
             QString("\"%1…\" repeated %2 times").arg(window.sample, QString::number(window.heldBack)));
}

void tellHeldBack(Window& window)
{
    if (window.heldBack > 0) {
        tell(window, QString("%1 more lines from here were held back, the first \"%2…\"")
                         .arg(QString::number(window.heldBack), window.sample));
    }
}

/// Tells of the windows that have ended, and forgets what no window needs.
void sweep(std::unordered_map<Place, PlaceLog, PlaceHash>& places, Duration now)
{
    for (auto entry = places.begin(); entry != places.end();) {
        PlaceLog& place = entry->second;
        for (auto recent = place.recent.begin(); recent != place.recent.end();) {
            if (now - recent->lines.start < kSameLineWindow) {
                ++recent;
                continue;
            }
            tellRepeated(recent->lines);
            recent = place.recent.erase(recent);
        }
        if (now - place.bytes.start >= kPlaceWindow) {
            tellHeldBack(place.bytes);
            if (place.recent.empty()) {
                entry = places.erase(entry);
                continue;
            }
            place.bytes.start = now;
            place.bytes.spent = 0;
        }
        ++entry;
    }
}

/// The window of the text among those that the place wrote lately, now the newest of them.
Window& recentWindow(PlaceLog& place, const QString& text, const Window& fresh)
{
    std::vector<RecentText>& recent = place.recent;
    const std::size_t hash = qHash(text);
    auto found = std::ranges::find(recent, hash, &RecentText::hash);
    if (found == recent.end()) {
        if (recent.size() == kRecentTexts) {
            tellRepeated(recent.back().lines);
            recent.pop_back();
        }
        recent.insert(recent.begin(), {hash, fresh});
    } else {
        std::rotate(recent.begin(), found, std::next(found));
    }
    return recent.front().lines;
}

/// Where the line is to be written, the window of its place, to which its bytes count; none if the line is
/// only counted.
Window* admit(LogLevel level, LogCategory category, const QString& text, Location where)
{
    Log& self = log();
    const Duration now = Scheduler::shared().now();
    // Ended windows are told of once a while, and not each time, because there may be hundreds of them.
    if (now >= self.nextSweep) {
        self.nextSweep = now + 1s;
        sweep(self.places, now);
    }
    const Window fresh{.start = now, .level = level, .category = category, .where = where};
    PlaceLog& place =
        self.places.try_emplace(Place{where.file_name(), where.line()}, PlaceLog{fresh, {}}).first->second;

    Window& lines = recentWindow(place, text, fresh);
    if (now - lines.start >= kSameLineWindow) {
        tellRepeated(lines);
        lines = fresh;
    }
    if (lines.holdsBack(kSameLinesInAWindow, text))
        return nullptr;
    ++lines.spent;

    if (now - place.bytes.start >= kPlaceWindow) {
        tellHeldBack(place.bytes);
        place.bytes = fresh;
    }
    return place.bytes.holdsBack(kBytesFromAPlace, text) ? nullptr : &place.bytes;
}

} // namespace

void tellHeldBackNow()
{
    const QMutexLocker lock(&log().mutex);
    for (auto& [where, place] : log().places) {
        for (RecentText& recent : place.recent)
            tellRepeated(recent.lines);
        tellHeldBack(place.bytes);
    }
}

namespace {

/// Text from outside must neither flood the log nor pass for a line of its own, and a control character,
/// which a JSON text may carry escaped, is written as its code rather than sent to whoever reads the file.
QString printable(const QString& message)
{
    QString text;
    text.reserve(std::min(message.size(), kLongestMessage));
    for (const QChar c : QStringView(message).left(kLongestMessage)) {
        if (c == '\n')
            text += u"\n    ";
        else if (c == '\r')
            text += ' ';
        else if (c == '\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7f))
            text += c;
        else
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
    }
    return text;
}

} // namespace

void write(LogLevel level, LogCategory category, const QString& message, Location where)
{
    const QString text = printable(message);
    const QMutexLocker lock(&log().mutex);
    if (!log().output.should_log(kLevels.at(qToUnderlying(level))))
        return;
    if (Window* const place = admit(level, category, text, where))
        place->spent += output(level, category, text, where);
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
