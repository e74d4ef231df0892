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
             BannerViewModel& bannerViewModel, AppActions& app);

private:
    void refresh();
    void build();

    SyncViewModel& m_viewModel;
    PopoverMenuViewModel& m_popoverMenuViewModel;
    BannerViewModel& m_bannerViewModel;
    AppActions& m_app;

    /// The language in which the sections were built.
    QString m_currentLang;
    QWidget* m_sections = nullptr;
    QWidget* m_statusBar = nullptr;
};

} // namespace vantorel
