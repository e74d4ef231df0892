#include "Networker/NetworkMonitor.h"

#include "Platform/system/NetworkPath.h"
#include "Platform/system/Scheduler.h"

namespace vantorel {

NetworkMonitor& NetworkMonitor::shared()
{
    static NetworkMonitor monitor;
    return monitor;
}

void NetworkMonitor::startMonitoring()
{
    if (m_stage != Stage::created)
        return;
    m_stage = Stage::monitoring;
    NetworkPath::changed().subscribe(&m_context, [this] { pathChanged(); });
    post(&m_context, [this] { pathChanged(); });
}

void NetworkMonitor::stopMonitoring()
{
    m_stage = Stage::cancelled;
}

void NetworkMonitor::pathChanged()
{
    if (m_stage != Stage::monitoring)
        return;
    const auto now = NetworkPath::isReachable() ? NetworkStatus::connected : NetworkStatus::disconnected;
    if (std::exchange(m_status, now) != now && delegate)
        delegate->networkStatusChanged(now);
}

bool NetworkConfig::networkReachable()
{
    return NetworkPath::isReachable();
}

} // namespace vantorel
