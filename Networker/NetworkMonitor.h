#pragma once

#include "Platform/system/Subject.h"

namespace vantorel {

enum class NetworkStatus { connected, disconnected };

class NetworkMonitorDelegate {
public:
    virtual ~NetworkMonitorDelegate() = default;
    virtual void networkStatusChanged(NetworkStatus status) = 0;
};

class NetworkMonitoring {
public:
    virtual ~NetworkMonitoring() = default;

    virtual NetworkStatus status() const = 0;
    virtual void startMonitoring() = 0;
    virtual void stopMonitoring() = 0;

    /// Not owned: whoever sets it clears it.
    NetworkMonitorDelegate* delegate = nullptr;
};

/// Tells its delegate of each change between connected and disconnected. It starts out disconnected, so
/// a start with the network up is reported, from the event loop. Stopping is final.
class NetworkMonitor final : public NetworkMonitoring {
public:
    static NetworkMonitor& shared();

    NetworkStatus status() const override { return m_status; }
    void startMonitoring() override;
    void stopMonitoring() override;

private:
    enum class Stage { created, monitoring, cancelled };

    void pathChanged();

    Stage m_stage = Stage::created;
    NetworkStatus m_status = NetworkStatus::disconnected;
    QObject m_context;
};

namespace NetworkConfig {
bool networkReachable();
}

} // namespace vantorel
