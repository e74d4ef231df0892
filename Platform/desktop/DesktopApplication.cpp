#include "Platform/desktop/DesktopApplication.h"

#include "Platform/system/Scheduler.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

namespace vantorel {
namespace {

constexpr Duration kQuitPatience = 5s;
constexpr Duration kQuitCheckInterval = 100ms;

/// Programs that run other programs, by their names without a version. Any process of theirs may be the
/// user's own work, so none is ever taken for an application's.
constexpr std::array kRunners{
    "bash",    "busybox", "csh",    "dash",       "dotnet", "electron", "env",  "firejail", "fish",
    "flatpak", "gio",     "gjs",    "gtk-launch", "ionice", "java",     "ksh",  "lua",      "luajit",
    "mksh",    "mono",    "nice",   "node",       "nodejs", "nohup",    "perl", "php",      "pkexec",
    "python",  "ruby",    "setsid", "sh",         "snap",   "stdbuf",   "sudo", "tclsh",    "tcsh",
    "timeout", "wine",    "wish",   "xdg-open",   "zsh",
};

QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList launchersOf(const QString& id)
{
    return QStandardPaths::locateAll(QStandardPaths::ApplicationsLocation, id + ".desktop");
}

QStringList loginItemsOf(const QString& id)
{
    return QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, "autostart/" + id + ".desktop");
}

QString ownLoginItemOf(const QString& id)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" + id
           + ".desktop";
}

/// The file that a command's first word stands for; empty if there is none.
QString programFor(const QString& word)
{
    return QFileInfo(QStandardPaths::findExecutable(word)).canonicalFilePath();
}

QString groupOf(const QString& desktopEntry)
{
    return contentOf(desktopEntry).section("[Desktop Entry]", 1).section("\n[", 0, 0);
}

bool isScript(const QString& program)
{
    QFile file(program);
    return file.open(QFile::ReadOnly) && file.read(2) == "#!";
}

bool isRunner(const QString& program)
{
    static const QRegularExpression version(R"([0-9.]+\z)");
    const QString name = QFileInfo(program).fileName().remove(version);
    const QStringList shells = contentOf("/etc/shells").split('\n', Qt::SkipEmptyParts);
    return std::ranges::any_of(kRunners, [&](const char* runner) { return name == QLatin1String(runner); })
           || std::ranges::any_of(shells, [&](const QString& shell) { return programFor(shell) == program; });
}

/// The application's own program, the one that its processes run. None if the command starts a script or
/// hands it to a program that runs others, because such a process cannot be told from the user's own.
std::optional<QString> ownProgramOf(const QString& desktopEntry)
{
    QStringList words =
        QProcess::splitCommand(groupOf(desktopEntry).section("\nExec=", 1).section('\n', 0, 0));
    // `env` replaces itself with the program, and leaves no trace in the process.
    while (!words.isEmpty() && (QFileInfo(words.first()).fileName() == "env" || words.first().contains('=')))
        words.removeFirst();
    QString program = words.isEmpty() ? QString() : programFor(words.first());
    // A program that is handed a file first is taken to run that file, whatever its name.
    const bool runsAFile = words.size() > 1 && QFileInfo(words[1]).isFile();
    if (program.isEmpty() || isRunner(program) || runsAFile || isScript(program))
        return std::nullopt;
    return program;
}

/// Empty once the process has ended, even while its parent has not collected it.
QStringList commandLineOf(pid_t process)
{
    return contentOf(QString("/proc/%1/cmdline").arg(process)).split(QChar::Null, Qt::SkipEmptyParts);
}

/// By the file that the kernel runs, which a process cannot pretend, unlike its name and arguments.
bool runs(pid_t process, const QString& program)
{
    return QFile::symLinkTarget(QString("/proc/%1/exe").arg(process)) == program;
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

    QSet<QString> programs;
    for (const QString& entry : launchersOf(id) + loginItemsOf(id)) {
        if (const auto program = ownProgramOf(entry))
            programs.insert(*program);
    }
    for (const QString& program : std::as_const(programs)) {
        for (const QString& name : QDir("/proc").entryList(QDir::Dirs, QDir::Unsorted)) {
            if (const pid_t process = name.toInt(); isAnotherOfOurs(process) && runs(process, program))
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
        if (QFile::exists(ownLoginItemOf(id)))
            QFile::moveToTrash(ownLoginItemOf(id));
        // The desktop starts a login item of the system's unless the user's own of that name is hidden.
        if (!loginItemsOf(id).isEmpty()) {
            QDir().mkpath(QFileInfo(ownLoginItemOf(id)).path());
            QFile own(ownLoginItemOf(id));
            if (own.open(QIODevice::WriteOnly))
                own.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nHidden=true\n");
        }
        // The user's own hides the system's of the same name.
        const QString loginItem =
            QStandardPaths::locate(QStandardPaths::GenericConfigLocation, "autostart/" + id + ".desktop");
        const bool startsAtLogin = !loginItem.isEmpty() && !groupOf(loginItem).contains("\nHidden=true");
        return launchersOf(id).isEmpty() && !startsAtLogin;
    });
}

} // namespace vantorel
