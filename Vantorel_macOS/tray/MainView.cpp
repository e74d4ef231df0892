#include "tray/MainView.h"

#include "Common/Localization.h"
#include "status/SyncViewModel.h"
#include "support/LayoutMetrics.h"
#include "toolkit/Layout.h"
#include "tray/BannerWebView.h"
#include "tray/MainBottomView.h"
#include "tray/MainProfileView.h"
#include "tray/MainStatusView.h"
#include "tray/WhileShown.h"
#include "tray/lists/MainSyncListView.h"

namespace vantorel {

MainView::MainView(SyncViewModel& viewModel, PopoverMenuViewModel& popoverMenuViewModel,
                   BannerViewModel& bannerViewModel, AppActions& app)
    : m_viewModel(viewModel)
    , m_popoverMenuViewModel(popoverMenuViewModel)
    , m_bannerViewModel(bannerViewModel)
    , m_app(app)
{
    setFixedSize(LayoutMetrics::standardWidth, LayoutMetrics::standardHeight);
    setLayout(column({}, {}));
    refreshWhileShown(this, viewModel.changed, [this] { refresh(); });
}

void MainView::refresh()
{
    if (!m_sections || m_currentLang != appLanguage())
        build();
    m_statusBar->setVisible(m_viewModel.isLoggedIn.get()
                            && m_viewModel.appStatus().kind != AppStatus::Kind::networkOff);
    m_sections->show();
}

void MainView::build()
{
    delete m_sections;
    m_currentLang = appLanguage();
    m_statusBar = new MainStatusView(m_viewModel, m_app);
    m_sections = new Panel({.fill = Colors::primaryWhite},
                           column({}, {
                                          new MainProfileView(m_viewModel, m_popoverMenuViewModel, m_app),
                                          new BannerWebView(m_bannerViewModel, m_app),
                                          row({.margins = sides(24)}, {separator()}),
                                          expanding(new MainSyncListView(m_viewModel)),
                                          m_statusBar,
                                          new MainBottomView(m_viewModel, m_app),
                                      }));
    layout()->addWidget(m_sections);
}

} // namespace vantorel
