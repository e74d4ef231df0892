#include "Platform/desktop/DesktopApplication.h"

#include "Platform/system/Scheduler.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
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

QString valueIn(const QString& group, const QString& key)
{
    return group.section("\n" + key + "=", 1).section('\n', 0, 0);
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

bool isWithin(const QString& path, const QString& folder)
{
    return path.startsWith(folder + '/');
}

/// Folders that hold the programs of many: the search path, the system's, and the user's own bin folders.
/// A program found there could be anybody's tool, and its neighbours are no part of it.
bool isSharedFolder(const QString& folder)
{
    static constexpr std::array kSystem{"/usr",   "/bin",    "/sbin", "/lib",  "/lib32",
                                        "/lib64", "/libx32", "/etc",  "/var",  "/snap",
                                        "/nix",   "/gnu",    "/run",  "/proc", "/sys"};
    if (std::ranges::any_of(kSystem, [&](const char* system) {
            return folder == QLatin1String(system) || isWithin(folder, system);
        }))
        return true;
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    QStringList shared{"/",  "/opt",        "/home",          "/tmp",
                       home, home + "/bin", home + "/.local", home + "/.local/bin"};
    for (const QString& entry : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts))
        shared << QFileInfo(entry).canonicalFilePath();
    return shared.contains(folder);
}

/// What a launcher starts, as the process that it makes will show it.
struct Command {
    /// By its canonical path, which is what the kernel shows as the process's executable.
    QString program;
    /// After the program, with the codes for files and addresses left out: a launch from the menu or at login
    /// has none, and a process given some cannot be told from the program's other uses.
    QStringList arguments;
    /// The folder of the application's own files, if it has one: all that runs from there is the application.
    std::optional<QString> installation;
};

/// The codes of the desktop's launchers that stand for something other than files and addresses.
QStringList expanded(const QString& word, const QString& group, const QString& desktopEntry)
{
    if (word == "%i")
        return valueIn(group, "Icon").isEmpty() ? QStringList()
                                                : QStringList{"--icon", valueIn(group, "Icon")};
    if (word == "%c")
        return {valueIn(group, "Name")};
    if (word == "%k")
        return {desktopEntry};
    static const QRegularExpression code("%[a-zA-Z]");
    const QString text =
        QString(word).replace("%%", QString(QChar::Null)).remove(code).replace(QChar::Null, '%');
    return text.isEmpty() ? QStringList() : QStringList{text};
}

/// The words of the launcher's command from its program on.
QStringList wordsOf(const QString& group)
{
    QStringList words = QProcess::splitCommand(valueIn(group, "Exec"));
    // `env` replaces itself with the program, and leaves no trace in the process.
    while (!words.isEmpty() && (QFileInfo(words.first()).fileName() == "env" || words.first().contains('=')))
        words.removeFirst();
    return words;
}

std::optional<Command> commandOf(const QString& desktopEntry)
{
    const QString group = groupOf(desktopEntry);
    QStringList words = wordsOf(group);
    Command command{.program = words.isEmpty() ? QString() : programFor(words.takeFirst())};
    if (command.program.isEmpty())
        return std::nullopt;
    for (const QString& word : std::as_const(words))
        command.arguments << expanded(word, group, desktopEntry);

    // A program that is handed a file, or that runs others, is a tool that the application only borrows.
    const bool runsAFile =
        std::ranges::any_of(words, [](const QString& word) { return QFileInfo(word).isFile(); });
    const QString folder = QFileInfo(command.program).path();
    if (!runsAFile && !isRunner(command.program) && !isScript(command.program) && !isSharedFolder(folder))
        command.installation = folder;
    return command;
}

/// The desktop's other launchers, whose programs show which folders other applications live in.
QStringList otherLaunchers(const QString& id)
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& config : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        folders << config + "/autostart";
    QStringList launchers;
    for (const QString& folder : std::as_const(folders)) {
        QDirIterator entries(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString entry = entries.next();
            if (QFileInfo(entry).fileName() != id + ".desktop")
                launchers << entry;
        }
    }
    return launchers;
}

QList<Command> commandsOf(const QString& id)
{
    QList<Command> commands;
    for (const QString& entry : launchersOf(id) + loginItemsOf(id)) {
        if (auto command = commandOf(entry))
            commands << *command;
    }
    // A folder from which another application starts too belongs to more than ours.
    for (const QString& entry : otherLaunchers(id)) {
        const QStringList words = wordsOf(groupOf(entry));
        const QString folder = words.isEmpty() ? QString() : QFileInfo(programFor(words.first())).path();
        for (Command& command : commands) {
            if (command.installation == folder)
                command.installation.reset();
        }
    }
    return commands;
}

/// Empty once the process has ended, even while its parent has not collected it.
QStringList commandLineOf(pid_t process)
{
    return contentOf(QString("/proc/%1/cmdline").arg(process)).split(QChar::Null, Qt::SkipEmptyParts);
}

/// By the file that the kernel runs, which a process cannot pretend, unlike its name and arguments.
QString executableOf(pid_t process)
{
    return QFile::symLinkTarget(QString("/proc/%1/exe").arg(process));
}

/// Surely the application: it runs from the application's own folder, or it is its program started exactly
/// as a launcher starts it. A program of many is never enough, nor is a tool that runs anything bare.
bool isStartedBy(pid_t process, const Command& command)
{
    const QString executable = executableOf(process);
    if (command.installation && isWithin(executable, *command.installation))
        return true;
    if (executable != command.program || (command.arguments.isEmpty() && isRunner(command.program)))
        return false;
    const QStringList line = commandLineOf(process);
    return !line.isEmpty() && line.mid(1) == command.arguments;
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

    const QList<Command> commands = commandsOf(id);
    if (commands.isEmpty())
        return processes;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs, QDir::Unsorted)) {
        const pid_t process = name.toInt();
        if (isAnotherOfOurs(process)
            && std::ranges::any_of(commands, [&](const Command& each) { return isStartedBy(process, each); }))
            processes.insert(process);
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
