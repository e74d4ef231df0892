#pragma once

#include "Platform/system/Subject.h"
#include "Platform/system/Task.h"

namespace vantorel {

/// Follows this computer's address, and whether the service admits it.
class IPMonitor {
public:
    static IPMonitor& shared();

    /// This computer's address; empty while it has no network.
    static Published<QString>& ipMonitorPublisher() { return shared().m_address; }

    /// Has the service check its access list, and ends the session if the user is denied access altogether.
    void checkAcl();

private:
    IPMonitor();
    Task<> askService();

    Published<QString> m_address;
    Subscription m_pathChanges;
    Subscription m_loginChanges;
    TaskScope m_check;
};

} // namespace vantorel
