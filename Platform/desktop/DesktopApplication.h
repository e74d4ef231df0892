#pragma once

#include "Platform/system/Task.h"

#include <QString>

namespace vantorel {

/// Another application on this desktop, known by its id, such as "org.example.Editor".
///
/// Its launchers are the desktop entries of that name. Its processes are those of this user that are surely
/// the application: one that owns the id on the bus, one that runs from the application's own folder, or one
/// whose executable and whole command line are those that a launcher or login item starts. A similar name
/// is never enough, nor is a program that others use too, such as an interpreter, a terminal or a browser
/// that a launcher hands what to run.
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
