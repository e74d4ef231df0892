#pragma once

#include "toolkit/Layout.h"

namespace vantorel {

class AppActions;
class SyncViewModel;

/// The tray's last row: the ways to the drive's folder, the web, the trash and the settings.
class MainBottomView : public Panel {
public:
    MainBottomView(SyncViewModel& viewModel, AppActions& app);
};

} // namespace vantorel
