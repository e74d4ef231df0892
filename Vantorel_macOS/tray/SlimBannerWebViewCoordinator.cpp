#include "tray/SlimBannerWebViewCoordinator.h"

#include "support/AppActions.h"
#include "tray/BannerViewModel.h"

namespace vantorel {
namespace {

constexpr Duration kNavigationGuard = 300ms;

/// Gives the page `driveapp.close()`, and makes the whole banner read as one link.
constexpr auto kBannerScript = R"js(
(() => {
    window.driveapp = window.driveapp || {};
    window.driveapp.close = window.driveapp.close || (() => {
        console.log("driveapp.close() called");
        window.webkit.messageHandlers.driveAppClose.postMessage(null);
    });

    function addBannerStyles() {
        const links = ":is(a, .banner-link, .clickable, [onclick])";
        const style = document.createElement("style");
        style.textContent = `
            body, html { margin: 0; padding: 0; height: 100%; width: 100%; }
            body, html, ${links} { cursor: pointer; transition: all 0.2s ease; }
            ${links}:hover, body:hover, body:hover * { text-decoration: underline; }`;
        document.head?.appendChild(style);
    }

    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", addBannerStyles);
    else
        addBannerStyles();
})();
)js";

} // namespace

SlimBannerWebViewCoordinator::SlimBannerWebViewCoordinator(BannerViewModel& viewModel, AppActions& app)
    : m_viewModel(viewModel)
    , m_app(app)
{}

CommonWebViewConfig SlimBannerWebViewCoordinator::config()
{
    return {
        .url = m_viewModel.bannerURL(),
        .scripts = {{kBannerScript, UserScript::InjectionTime::documentStart, false}},
        .messageHandlerName = "driveAppClose",
        .onMessage = [this](const QJsonValue&) { close(true); },
        .onNewWindow = [this](const QUrl& link) { navigate(link); },
        .blockNewWindowNavigations = true,
        .onErrorClose = [this] { close(false); },
        .onScrollIndicatorChange = [this](bool hasScroll) { m_viewModel.updateScrollIndicator(hasScroll); },
    };
}

void SlimBannerWebViewCoordinator::close(bool persist)
{
    m_app.sendBrannicScreenEventData(BrannicEventType::trayBannerClose);
    m_viewModel.closeBanner(persist);
}

void SlimBannerWebViewCoordinator::navigate(const QUrl& link)
{
    if (m_navigationGuard.isActive())
        return;
    m_navigationGuard.start(kNavigationGuard, [] {});
    m_app.sendBrannicScreenEventData(BrannicEventType::trayBannerTextClick);
    m_viewModel.handleBannerNavigation(link);
}

} // namespace vantorel
