#pragma once

#include "Platform/system/Scheduler.h"
#include "toolkit/CommonWebView.h"

namespace vantorel {

class AppActions;
class BannerViewModel;

/// Answers what the banner's page asks for: to be closed, to be taller, or to open a link.
class SlimBannerWebViewCoordinator {
public:
    SlimBannerWebViewCoordinator(BannerViewModel& viewModel, AppActions& app);

    /// For a web view of the current banner, which must not outlive this.
    CommonWebViewConfig config();

private:
    void close(bool persist);
    void navigate(const QUrl& link);

    BannerViewModel& m_viewModel;
    AppActions& m_app;
    /// Active just after a link was opened, so that a double click opens it once.
    Timer m_navigationGuard;
};

} // namespace vantorel
