#pragma once

#include "Common/RpcChannel.h"
#include "Sandbox/control/Layout.h"

#include <QLocalServer>

#include <list>

namespace vantorel::sandbox {

/// The process that carries a verb out.
enum class Role { supervisor, service, extension };

constexpr auto rawValues(Role)
{
    using enum Role;
    return std::to_array<RawValue<Role>>(
        {{supervisor, "supervisor"}, {service, "service"}, {extension, "extension"}});
}

/// Every verb with its arguments and what it does.
QString verbHelp();

/// Has the running sandbox carry out a verb, and answers what it has to say. Throws `Error`.
Task<QString> runVerb(Manifest manifest, QStringList verbAndArguments);

/// Takes the verbs of one role. Their arguments have been checked against the verb's usage.
class VerbServer {
public:
    using Handler = std::function<Task<QString>(QString verb, QStringList arguments)>;

    /// Throws `Error`.
    VerbServer(const Manifest& manifest, Role role, Handler handler);

private:
    void accept();
    Task<QString> serve(QString verb, QStringList arguments);

    Handler m_handler;
    QLocalServer m_listener;
    std::list<RpcChannel> m_channels;
};

/// Each process prints this line when it has started.
inline constexpr auto kReady = "Ready.";

/// The rest of `main` for a process of the sandbox: `work` runs the event loop, and an error ends it.
int guardedMain(const std::function<int()>& work);

/// Prints a line at once, even into a file or a pipe.
void print(const QString& line);

} // namespace vantorel::sandbox
