#pragma once

#include "Platform/system/Subject.h"

namespace vantorel {

class IPMonitor {
public:
    static IPMonitor& shared();

    /// This computer's address; empty while it has no network.
    static Published<QString>& ipMonitorPublisher();

    /// Asks the service whether the signed-in user may still connect from here.
    void checkAcl();
};

} // namespace vantorel
