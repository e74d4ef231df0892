#pragma once

#include "Platform/system/Task.h"

#include <QString>

namespace vantorel {

/// Another application on this desktop, known by its id, such as "org.example.Editor".
///
/// Its launchers are the desktop entries of that name. Its processes are those of this user that own the id
/// on the bus, or that run the whole command of a launcher or login item; a similar name is never enough.
class DesktopApplication {
public:
    explicit DesktopApplication(QString id);

    Task<bool> isRunning() const;

    /// Asks its processes to end, never forces them, and answers whether they did within a few seconds.
    Task<bool> quit() const;

    /// Answers whether no launcher is left. One that belongs to the system is beyond the user's reach.
    Task<bool> moveLaunchersToTrash() const;

private:
    QString m_id;
};

} // namespace vantorel
