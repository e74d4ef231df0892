#pragma once

#include "tray/SlimBannerWebViewCoordinator.h"

#include <QVariantAnimation>

#include <memory>

namespace vantorel {

/// The banner's place in the tray. It hides itself, and holds no page, while there is no banner.
class BannerWebView : public QWidget {
public:
    BannerWebView(BannerViewModel& viewModel, AppActions& app);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void showBanner(bool hasBanner);
    void setPageHeight(int pageHeight);

    SlimBannerWebViewCoordinator m_coordinator;
    std::unique_ptr<CommonWebView> m_page;
    QWidget* m_corners;
    QVariantAnimation m_growth;
};

} // namespace vantorel
