#include "tests/support/ChildProcess.h"

#include "tests/support/Testing.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace vantorel::test {

using namespace std::chrono_literals;

void blockUntil(const std::function<bool()>& condition, const std::function<QString()>& complaint)
{
    const QDeadlineTimer deadline(30s);
    while (!condition()) {
        if (deadline.hasExpired())
            throw std::runtime_error(complaint().toStdString());
        std::this_thread::sleep_for(2ms);
    }
}

ChildProcess::ChildProcess(Command command)
    : m_command(std::move(command))
{
    restart();
}

QByteArray ChildProcess::run(const QString& program, const QStringList& arguments)
{
    const ChildProcess child({program, arguments});
    child.await([&] { return child.exitCode() == 0; });
    return child.output();
}

void ChildProcess::restart()
{
    kill();
    const QString executable = QStandardPaths::findExecutable(m_command.program);
    if (executable.isEmpty())
        throw std::runtime_error(m_command.program.toStdString() + " is not installed");

    // All that the child needs is made here: after the fork it may not allocate.
    QByteArrayList words{executable.toUtf8()};
    for (const QString& argument : m_command.arguments)
        words << argument.toUtf8();
    std::vector<char*> arguments;
    for (QByteArray& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    QByteArrayList streams;
    for (const char* name : {"input", "output", "errors"}) {
        streams << m_folder.filePath(name).toUtf8();
        writeFile(streams.last(), streams.size() == 1 ? m_command.input : QByteArray());
    }

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, m_command.stopSignal);
        for (int stream = 0; stream < streams.size(); ++stream)
            dup2(open(streams.at(stream).constData(), O_RDWR | O_APPEND), stream);
        closefrom(STDERR_FILENO + 1);
        if (getppid() == parent)
            execv(arguments.front(), arguments.data());
        _exit(127);
    }
    setpgid(child, child);
    m_pid = child;
    m_killedWith.reset();
}

void ChildProcess::kill()
{
    if (m_pid == 0 || m_killedWith)
        return;
    killpg(m_pid, m_command.stopSignal);
    killpg(m_pid, SIGCONT);
    siginfo_t state = {};
    waitid(P_PID, m_pid, &state, WEXITED | WNOWAIT);
    m_killedWith = exitCode();
    waitpid(m_pid, nullptr, 0);
}

void ChildProcess::send(int signal)
{
    if (!m_killedWith)
        ::kill(m_pid, signal);
}

void ChildProcess::freeze()
{
    send(SIGSTOP);
    siginfo_t state = {};
    waitid(P_PID, m_pid, &state, WSTOPPED | WEXITED | WNOWAIT);
}

std::optional<int> ChildProcess::exitCode() const
{
    if (m_killedWith)
        return m_killedWith;
    // It is not reaped before `kill`, so that its id cannot pass to a stranger whom we would then signal.
    siginfo_t state = {};
    waitid(P_PID, m_pid, &state, WEXITED | WNOHANG | WNOWAIT);
    if (state.si_pid == 0)
        return std::nullopt;
    return state.si_code == CLD_EXITED ? state.si_status : 128 + state.si_status;
}

QByteArray ChildProcess::output() const
{
    return readFile(m_folder.filePath("output"));
}

QByteArray ChildProcess::errors() const
{
    return readFile(m_folder.filePath("errors"));
}

void ChildProcess::await(const std::function<bool()>& condition) const
{
    const auto complaint = [this] { return "Waited in vain for " + m_command.program + ": " + errors(); };
    blockUntil(
        [&] {
            const bool hasEnded = !isRunning();
            if (condition())
                return true;
            if (hasEnded)
                throw std::runtime_error(complaint().toStdString());
            return false;
        },
        complaint);
}

} // namespace vantorel::test
