#pragma once

#include <QWidget>

namespace vantorel {

class AppActions;
class BannerViewModel;
class PopoverMenuViewModel;
class SyncViewModel;

/// The content of the tray popover. It costs nothing until it is first shown, and does no work while hidden.
class MainView : public QWidget {
public:
    MainView(SyncViewModel& viewModel, PopoverMenuViewModel& popoverMenuViewModel,
             BannerViewModel& bannerViewModel, AppActions& app, QWidget* parent = nullptr);
};

} // namespace vantorel
