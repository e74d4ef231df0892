#pragma once

#include "Platform/system/Subject.h"

#include <QLocalServer>

namespace vantorel {

/// Lets one process run for each user and instance.
class SingleInstance {
public:
    /// Call this before anything reads the settings. If it answers false, another process is running and was
    /// sent `reopened`, and this one should end. A process started by `relaunch` waits here for the old one.
    [[nodiscard]] bool claim();

    /// The user has launched the program again.
    Subject<> reopened;

private:
    void listen();

    QLocalServer m_server;
};

/// Starts the process that takes over once this one has ended, and answers its id. The caller then quits.
/// Throws `Error`, with the system's error code and its meaning, if the program cannot be started.
qint64 relaunch(const QString& executable);

} // namespace vantorel
