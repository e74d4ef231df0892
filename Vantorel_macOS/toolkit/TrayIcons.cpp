#include "toolkit/TrayIcons.h"

namespace vantorel {

QString trayIconName(const AppStatus& status)
{
    using enum AppStatus::Kind;
    switch (status.kind) {
    case completed: return "tray_sync_completion";
    case syncing: return trayProcessingIconNames.front();
    case failed: return "tray_sync_failure";
    case pause:
    case pauseConditionalAccess: return "tray_sync_pause";
    case logout: return "tray_logout";
    case networkOff: return "tray_network_off";
    case normal: break;
    }
    return "tray_status_normal";
}

} // namespace vantorel
