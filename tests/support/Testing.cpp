#include "tests/support/Testing.h"

#include "Logger/Logger.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QTimer>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.left(2000).toStdString());
}
QT_END_NAMESPACE

namespace vantorel::test {
namespace {

/// How much of each log file was written before the running test began.
QHash<QString, qint64>& logBeforeTheTest()
{
    static QHash<QString, qint64> sizes;
    return sizes;
}

class LogMark : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        logBeforeTheTest().clear();
        for (const QFileInfo& file : QDir(Logger::logFolder()).entryInfoList(QDir::Files))
            logBeforeTheTest().insert(file.fileName(), file.size());
    }
};

} // namespace

ScratchHome::ScratchHome()
{
    testing::UnitTest::GetInstance()->listeners().Append(new LogMark);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CURRENT_DESKTOP", "VANTOREL_DEPLOYMENT",
                             "VANTOREL_HOME", "LANGUAGE", "SWAYSOCK"})
        qunsetenv(name);
    const QString runtime = m_folder.filePath("run");
    QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", m_folder.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "disabled:");
    qputenv("LC_ALL", "C.UTF-8");
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // A condition may depend on another process, whose progress does not wake the event loop.
    QTimer poll;
    poll.start(5);
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void settle()
{
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void resetPeakMemory()
{
    QFile control("/proc/self/clear_refs");
    if (!control.open(QIODevice::WriteOnly) || control.write("5") != 1)
        throw std::runtime_error("Cannot reset the peak of resident memory");
}

qint64 peakMemory()
{
    for (const QByteArray& line : readFile("/proc/self/status").split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.sliced(6).trimmed().split(' ').value(0).toLongLong();
    }
    throw std::runtime_error("No peak of resident memory in /proc/self/status");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("Cannot write " + path.toStdString());
}

QString logText()
{
    QByteArray text;
    for (const QFileInfo& file :
         QDir(Logger::logFolder()).entryInfoList(QDir::Files, QDir::Name | QDir::Reversed))
        text += readFile(file.filePath()).mid(logBeforeTheTest().value(file.fileName()));
    return QString::fromUtf8(text);
}

} // namespace vantorel::test
