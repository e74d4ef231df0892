#pragma once

#include "Platform/system/Subject.h"
#include "Platform/system/Task.h"

namespace vantorel {

enum class OldDriveRunning { noRunning, running };

/// The service's former client, which must not sync side by side with this one.
class OldDriveRunningPublisher {
public:
    static constexpr auto identifier = "com.corvalen.tolvane";

    static OldDriveRunningPublisher& shared();

    /// Looks for the former client once, in the background.
    OldDriveRunningPublisher();

    /// Asks the user, and goes on to `removeOldDrive` if they agree.
    void confirmOldDriveRemoval();

    /// Asks the former client to quit, moves its launcher to the trash, and tells the user how that went.
    Task<> removeOldDrive();

    bool isRunning() const { return state.get() == OldDriveRunning::running; }

    /// Returns to `noRunning` when a removal has ended the former client.
    Published<OldDriveRunning> state;

private:
    Task<> checkOldDriveRunning();

    TaskScope m_tasks;
};

} // namespace vantorel
