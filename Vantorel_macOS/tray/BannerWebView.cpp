#include "tray/BannerWebView.h"

#include "Common/Localization.h"
#include "toolkit/Layout.h"
#include "tray/BannerViewModel.h"

#include <QPainter>
#include <QPainterPath>

namespace vantorel {
namespace {

constexpr int kCollapsedHeight = 48;
constexpr int kExpandedHeight = 64;
constexpr QMargins kMargins(24, 0, 24, 8);

/// Paints the tray's ground over the corners of the page; a mask would leave them jagged.
class RoundedCorners : public QWidget {
public:
    explicit RoundedCorners(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainterPath corners;
        corners.addRect(rect());
        corners.addRoundedRect(rect(), 8, 8);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(corners, Colors::primaryWhite);
    }
};

} // namespace

BannerWebView::BannerWebView(BannerViewModel& viewModel, AppActions& app)
    : m_coordinator(viewModel, app)
    , m_corners(new RoundedCorners(this))
{
    setLayout(column({.margins = kMargins}, {}));

    m_growth.setDuration(250);
    m_growth.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_growth, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedHeight(value.toInt()); });

    viewModel.shouldUseMaxHeight.observe(
        this, [this](bool isTall) { setPageHeight(isTall ? kExpandedHeight : kCollapsedHeight); });
    viewModel.hasSlimBanner.observe(this, [this](bool hasBanner) { showBanner(hasBanner); });
}

void BannerWebView::resizeEvent(QResizeEvent*)
{
    m_corners->setGeometry(rect() - kMargins);
}

void BannerWebView::showBanner(bool hasBanner)
{
    m_page.reset();
    if (hasBanner) {
        m_page = std::make_unique<CommonWebView>(m_coordinator.config());
        m_page->setAccessibleName(localized("tray_banner"));
        layout()->addWidget(m_page.get());
        m_corners->raise();
    }
    // Without a parent, showing it would make a window of it.
    if (!hasBanner || parentWidget())
        setVisible(hasBanner);
}

void BannerWebView::setPageHeight(int pageHeight)
{
    const int target = pageHeight + kMargins.bottom();
    m_growth.stop();
    if (!isVisible()) {
        setFixedHeight(target);
        return;
    }
    m_growth.setKeyValues({{0, height()}, {1, target}});
    m_growth.start();
}

} // namespace vantorel
