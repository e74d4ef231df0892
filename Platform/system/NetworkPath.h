#pragma once

#include "Platform/system/Subject.h"

#include <QStringList>

namespace vantorel {

/// This computer's way onto the network, as the kernel reports it.
class NetworkPath {
public:
    /// Whether there is a default route through an interface that is up. Asks the kernel at each call.
    static bool isReachable();

    /// Sent when an address or a default route comes or goes. Listening begins with the first call.
    static const Subject<>& changed();

private:
    struct State {
        QStringList addresses;
        /// The interface of each usable default route; 0 for one that is spread over several.
        QList<unsigned> routes;

        bool operator==(const State&) const = default;
    };

    NetworkPath();
    ~NetworkPath();

    static State currentState();
    void readEvents();

    int m_socket;
    State m_state;
    Subject<> m_changed;
};

} // namespace vantorel
