#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>

namespace vantorel::test {

/// Waits without an event loop, for what only another process can bring about. Throws if it never happens.
void blockUntil(const std::function<bool()>& condition, const std::function<QString()>& complaint);

/// A program that runs for as long as this object, and never outlives this process. It inherits the
/// environment, and needs neither an application object nor an event loop.
class ChildProcess {
public:
    struct Command {
        QString program;
        QStringList arguments;
        QByteArray input;
        /// For a program that has to clean up after itself.
        int stopSignal = SIGKILL;
    };

    explicit ChildProcess(Command command);
    Q_DISABLE_COPY_MOVE(ChildProcess)
    ~ChildProcess() { kill(); }

    /// Runs a program to its end and answers its output. Throws if it fails.
    static QByteArray run(const QString& program, const QStringList& arguments);

    /// Starts it afresh, with empty output.
    void restart();
    /// Ends it and whatever it has started.
    void kill();
    void send(int signal);
    /// Makes it hang: it keeps its connections and answers nothing until `thaw`.
    void freeze();
    void thaw() { send(SIGCONT); }

    pid_t pid() const { return m_pid; }
    /// Nothing while it runs; 128 plus the signal if one has ended it.
    std::optional<int> exitCode() const;
    bool isRunning() const { return !exitCode(); }

    QByteArray output() const;
    QByteArray errors() const;

    /// Like `blockUntil`, but gives up at once if the program ends, and complains with its error output.
    void await(const std::function<bool()>& condition) const;

private:
    Command m_command;
    QTemporaryDir m_folder;
    pid_t m_pid = 0;
    std::optional<int> m_killedWith;
};

} // namespace vantorel::test
