#pragma once

#include "Platform/system/Task.h"

#include <QString>

namespace vantorel {

/// Another application on this desktop, known by its id, such as "org.example.Editor".
///
/// Its launchers are the desktop entries of that name. Its processes are those of this user that own the id
/// on the bus, or whose executable is the program that a launcher or login item starts. A similar name or
/// command line is never enough, nor is a program that runs others, such as a shell or an interpreter.
class DesktopApplication {
public:
    explicit DesktopApplication(QString id);

    Task<bool> isRunning() const;

    /// Asks its processes to end, never forces them, and answers whether they did within a few seconds.
    Task<bool> quit() const;

    /// Removes its launchers and its login item, and answers whether none is left. A launcher that belongs
    /// to the system is beyond the user's reach; a login item of the system's is hidden for this user.
    Task<bool> moveLaunchersToTrash() const;

private:
    QString m_id;
};

} // namespace vantorel
