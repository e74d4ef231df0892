#include "Platform/desktop/DesktopApplication.h"

#include "Platform/system/Scheduler.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace vantorel {
namespace {

constexpr Duration kQuitPatience = 5s;
constexpr Duration kQuitCheckInterval = 100ms;
/// All that the kernel keeps of a name.
constexpr qsizetype kProcessNameLength = 15;

QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList launchersOf(const QString& id)
{
    return QStandardPaths::locateAll(QStandardPaths::ApplicationsLocation, id + ".desktop");
}

/// The file that a command's first word stands for; empty if there is none.
QString programFor(const QString& word)
{
    return QFileInfo(QStandardPaths::findExecutable(word)).canonicalFilePath();
}

struct Command {
    QString program;
    QStringList arguments;
};

std::optional<Command> commandOf(const QString& desktopEntry)
{
    const QString group = contentOf(desktopEntry).section("[Desktop Entry]", 1).section("\n[", 0, 0);
    QStringList words = QProcess::splitCommand(group.section("\nExec=", 1).section('\n', 0, 0));

    // The files to open, such as "%U", differ from run to run, and `env` leaves no trace in the process.
    words.removeIf([](const QString& word) { return word.size() == 2 && word.startsWith('%'); });
    while (!words.isEmpty() && (QFileInfo(words.first()).fileName() == "env" || words.first().contains('=')))
        words.removeFirst();

    const QString program = words.isEmpty() ? QString() : programFor(words.takeFirst());
    return program.isEmpty() ? std::nullopt : std::optional(Command{program, words});
}

/// Empty once the process has ended, even while its parent has not collected it.
QStringList commandLineOf(pid_t process)
{
    return contentOf(QString("/proc/%1/cmdline").arg(process)).split(QChar::Null, Qt::SkipEmptyParts);
}

bool runs(pid_t process, const Command& command)
{
    const QString executable = QFile::symLinkTarget(QString("/proc/%1/exe").arg(process));
    const auto argumentsFrom = [&](qsizetype position) {
        return commandLineOf(process).mid(position, command.arguments.size());
    };
    if (executable == command.program)
        return argumentsFrom(1) == command.arguments;

    // A script takes the name of its process, which tells it from an editor that has the script open.
    const QString script = commandLineOf(process).value(1);
    const QString name = contentOf(QString("/proc/%1/comm").arg(process)).section('\n', 0, 0);
    return !name.isEmpty() && QFileInfo(script).fileName().left(kProcessNameLength) == name
           && QFileInfo(script).canonicalFilePath() == command.program
           && argumentsFrom(2) == command.arguments;
}

bool isAnotherOfOurs(pid_t process)
{
    return process > 0 && process != getpid()
           && QFileInfo(QString("/proc/%1").arg(process)).ownerId() == getuid();
}

QSet<pid_t> processesOf(const QString& id)
{
    QSet<pid_t> processes;
    if (const auto* bus = QDBusConnection::sessionBus().interface()) {
        if (const auto owner = static_cast<pid_t>(bus->servicePid(id).value()); isAnotherOfOurs(owner))
            processes.insert(owner);
    }

    const QStringList loginItems =
        QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, "autostart/" + id + ".desktop");
    for (const QString& entry : launchersOf(id) + loginItems) {
        const auto command = commandOf(entry);
        if (!command)
            continue;
        for (const QString& name : QDir("/proc").entryList(QDir::Dirs, QDir::Unsorted)) {
            if (const pid_t process = name.toInt(); isAnotherOfOurs(process) && runs(process, *command))
                processes.insert(process);
        }
    }
    return processes;
}

} // namespace

DesktopApplication::DesktopApplication(QString id)
    : m_id(std::move(id))
{}

Task<bool> DesktopApplication::isRunning() const
{
    return inBackground([id = m_id] { return !processesOf(id).isEmpty(); });
}

Task<bool> DesktopApplication::quit() const
{
    QSet<pid_t> processes = co_await inBackground([id = m_id] { return processesOf(id); });
    for (const pid_t process : std::as_const(processes))
        kill(process, SIGTERM);

    for (Duration waited{}; !processes.isEmpty() && waited < kQuitPatience; waited += kQuitCheckInterval) {
        co_await sleepFor(kQuitCheckInterval);
        processes.removeIf([](pid_t process) { return commandLineOf(process).isEmpty(); });
    }
    co_return processes.isEmpty();
}

Task<bool> DesktopApplication::moveLaunchersToTrash() const
{
    return inBackground([id = m_id] {
        for (const QString& launcher : launchersOf(id))
            QFile::moveToTrash(launcher);
        return launchersOf(id).isEmpty();
    });
}

} // namespace vantorel
