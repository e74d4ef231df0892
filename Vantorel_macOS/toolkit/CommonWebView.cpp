#include "toolkit/CommonWebView.h"

#include "Common/Deployment.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Platform/http/CookieStorage.h"
#include "toolkit/HoverControls.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"
#include "toolkit/Progress.h"

#include <QGridLayout>

namespace vantorel {
namespace {

constexpr auto kScrollDetection = "scrollDetection";

constexpr auto kScrollDetectionScript = R"js((() => {
    const minHeight = 48;
    const whenParsed = action => document.addEventListener('DOMContentLoaded', action);
    const checkIn = delay => setTimeout(() => window.checkScrollability(), delay);

    function hideScrollIndicators() {
        const style = document.createElement('style');
        style.textContent = '::-webkit-scrollbar { display: none; }' +
                            'html, body { -ms-overflow-style: none; scrollbar-width: none; }';
        document.head?.appendChild(style);
    }

    function watchBody() {
        if (document.body)
            new MutationObserver(() => checkIn(100)).observe(document.body, { childList: true, subtree: true });
    }

    window.checkScrollability = () => {
        const height = Math.max(document.documentElement.scrollHeight, document.body?.scrollHeight ?? 0);
        window.webkit?.messageHandlers?.scrollDetection?.postMessage({ hasScroll: height > minHeight });
    };

    document.head ? hideScrollIndicators() : whenParsed(hideScrollIndicators);
    document.body ? watchBody() : whenParsed(() => { watchBody(); checkIn(100); });
    [100, 500, 1000].forEach(checkIn);
    window.addEventListener('load', () => checkIn(200));
})();)js";

/// A link that names a new window, or a click that would open its link in one, is stopped before the page
/// can act on it; the page's own scripts may still ask for a window.
constexpr auto kNewWindowLinkBlocker = R"js((() => {
    const ownWindows = ['', '_self', '_parent', '_top'];
    const stop = event => {
        const link = event.composedPath().find(each => each instanceof HTMLAnchorElement || each instanceof HTMLAreaElement);
        const isElsewhere = event.button !== 0 || event.ctrlKey || event.shiftKey || event.metaKey;
        if (link?.href && (isElsewhere || !ownWindows.includes(link.target.toLowerCase())))
            event.preventDefault();
    };
    window.addEventListener('click', stop, true);
    window.addEventListener('auxclick', stop, true);
})();)js";

QString descriptionOf(WebFailure failure)
{
    switch (failure) {
    case WebFailure::badAddress: return localized("web_error_bad_address");
    case WebFailure::noEngine: return localized("web_error_no_engine");
    case WebFailure::unreachable: return localized("web_error_unreachable");
    case WebFailure::timedOut: return localized("web_error_timed_out");
    case WebFailure::untrusted: return localized("web_error_untrusted");
    case WebFailure::other: break;
    }
    return localized("web_error_other");
}

QString extraCa()
{
    try {
        return Deployment::current().extraCa;
    } catch (const DeploymentError&) {
        return {};
    }
}

} // namespace

CommonWebView::CommonWebView(CommonWebViewConfig config)
    : m_config(std::move(config))
    , m_spinner(new Spinner)
    , m_errorText(new Label({}, TextStyle::Subtitle(), {.maxLines = 2, .alignment = Qt::AlignCenter}))
{
    Clickable* close = nullptr;
    if (m_config.onErrorClose) {
        const auto onClose = [this] { post(this, m_config.onErrorClose); };
        close = new HoverableImageButton(localized("IDS_BTN_TEXT_CLOSE"), "close", 16, onClose);
    }
    // Over the page, which shows nothing once it failed.
    m_errorView = new Panel({}, row({.margins = sides(16)}, {expanding(m_errorText), close}));

    // One cell, so that the page, the spinner and the error lie on top of each other.
    auto* layers = new QGridLayout(this);
    layers->setContentsMargins({});
    layers->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    layers->addWidget(m_errorView, 0, 0);
    m_spinner->hide();
    m_errorView->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    if (!m_config.url || !isWebAddress(*m_config.url))
        showError(WebFailure::badAddress, "no web address");
}

CommonWebView::~CommonWebView()
{
    // While our members are still there for whatever it reports as it goes.
    delete m_webView;
}

QString CommonWebView::errorText() const
{
    return m_errorText->text();
}

bool CommonWebView::isLoading() const
{
    return !m_spinner->isHidden();
}

void CommonWebView::paintEvent(QPaintEvent*)
{
    // Loading the engine takes a moment, so the window around the page is drawn first.
    if (isVisible() && errorText().isEmpty() && !std::exchange(m_hasStarted, true))
        post(this, [this] { start(); });
}

void CommonWebView::start()
{
    m_webView = WebView::make(setup());
    if (!m_webView) {
        showError(WebFailure::noEngine, "no web engine");
        return;
    }
    m_webView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    static_cast<QGridLayout*>(layout())->addWidget(m_webView, 0, 0);
    m_webView->lower();
    setLoading(true);
    m_webView->load(*m_config.url, CookieStorage::shared()->cookies());
}

WebViewSetup CommonWebView::setup()
{
    WebViewSetup setup{.scripts = m_config.scripts, .extraCa = extraCa()};
    if (!m_config.messageHandlerName.isEmpty())
        setup.messageHandlerNames << m_config.messageHandlerName;
    if (m_config.blockNewWindowNavigations)
        setup.scripts << UserScript{kNewWindowLinkBlocker, UserScript::InjectionTime::documentStart, false};
    if (m_config.onScrollIndicatorChange) {
        setup.scripts << UserScript{kScrollDetectionScript};
        setup.messageHandlerNames << kScrollDetection;
    }
    setup.handlers = {
        .onLoadStarted = [this] { setLoading(true); },
        .onDocument = [this] { m_timeout.stop(); },
        .onLoadEnded = [this] { setLoading(false); },
        .onLoadFailed = std::bind_front(&CommonWebView::showError, this),
        .onMessage = std::bind_front(&CommonWebView::receive, this),
        .onNewWindow = std::bind_front(&CommonWebView::openNewWindow, this),
    };
    return setup;
}

void CommonWebView::setLoading(bool isLoading)
{
    m_spinner->setVisible(isLoading && errorText().isEmpty());
    if (isLoading) {
        m_timeout.start(60s, [this] {
            m_webView->stop();
            showError(WebFailure::timedOut, "no answer");
        });
    } else {
        m_timeout.stop();
        m_scrollCheck.start(500ms, [this] {
            m_webView->evaluate("if (window.checkScrollability) window.checkScrollability();");
        });
    }
}

void CommonWebView::receive(const QString& name, const QJsonValue& body)
{
    if (name == kScrollDetection) {
        if (const QJsonValue hasScroll = body["hasScroll"]; hasScroll.isBool())
            post(this, std::bind_front(m_config.onScrollIndicatorChange, hasScroll.toBool()));
    } else if (m_config.onMessage) {
        post(this, std::bind_front(m_config.onMessage, body));
    }
}

void CommonWebView::openNewWindow(const QUrl& url)
{
    if (m_config.onNewWindow)
        post(this, std::bind_front(m_config.onNewWindow, url));
    else if (!m_config.blockNewWindowNavigations && isWebAddress(url))
        post(this, [this, url] { m_webView->load(url, {}); });
}

void CommonWebView::showError(WebFailure failure, const QString& detail)
{
    Logger::warn(LogCategory::webPage, "A page cannot be shown: " + detail);
    m_timeout.stop();
    m_spinner->hide();
    m_errorText->setText(descriptionOf(failure));
    m_errorView->show();
}

} // namespace vantorel
