#pragma once

#include "Common/AppStatus.h"

#include <array>

namespace vantorel {

/// The frames of the status item's animation while syncing.
inline constexpr std::array trayProcessingIconNames{"tray_sync_processing_1", "tray_sync_processing_2"};

/// The name of the status item's image.
QString trayIconName(const AppStatus& status);

} // namespace vantorel
