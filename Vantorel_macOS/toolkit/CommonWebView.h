#pragma once

#include "Platform/system/Scheduler.h"
#include "Platform/web/WebView.h"
#include "toolkit/Clickable.h"

#include <optional>

namespace vantorel {

class Label;
class Spinner;

/// The callbacks are called from the event loop, so any of them may delete the view.
struct CommonWebViewConfig {
    /// Without an http or https address the view shows the bad-address error.
    std::optional<QUrl> url;
    QList<UserScript> scripts;
    /// The page reaches `onMessage` through `window.webkit.messageHandlers.<name>.postMessage(body)`.
    QString messageHandlerName;
    std::function<void(const QJsonValue& body)> onMessage;
    /// Hears of each link or script that asks for a new window; the view never opens one. The address is
    /// whatever the page asked for, or empty when it named none.
    std::function<void(const QUrl&)> onNewWindow;
    /// Links that would open a new window do nothing, and a script's request goes only to `onNewWindow`.
    /// Without either, such a page is shown in place.
    bool blockNewWindowNavigations = false;
    /// With one, the error text has a close button.
    Action onErrorClose;
    /// With one, the page has no scroll bars, and each check tells whether it is taller than 48.
    std::function<void(bool hasScroll)> onScrollIndicatorChange;
};

/// A page of the service, signed in by the group's cookies, with a spinner while it loads and the error's
/// text if it does not. Making one costs nothing: the web engine is loaded when the view is first shown.
class CommonWebView : public QWidget {
    Q_OBJECT
public:
    explicit CommonWebView(CommonWebViewConfig config);
    ~CommonWebView() override;

    /// Empty unless an error is shown.
    QString errorText() const;
    bool isLoading() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void start();
    WebViewSetup setup();
    void setLoading(bool isLoading);
    void receive(const QString& name, const QJsonValue& body);
    void openNewWindow(const QUrl& url);
    void showError(WebFailure failure, const QString& detail);

    CommonWebViewConfig m_config;
    Spinner* m_spinner;
    Label* m_errorText;
    QWidget* m_errorView;
    WebView* m_webView = nullptr;
    bool m_hasStarted = false;
    Timer m_timeout;
    Timer m_scrollCheck;
};

} // namespace vantorel
