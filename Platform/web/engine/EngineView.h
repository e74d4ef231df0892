#pragma once

#include "Platform/web/engine/Page.h"

#include <QTimer>
#include <QWebEngineView>

#include <memory>

namespace vantorel {

class EngineView : public WebView {
public:
    EngineView(QWebEngineProfile* profile, const WebViewSetup& setup);

    void load(const QUrl& url, const QList<QNetworkCookie>& cookies) override;
    void stop() override;
    void evaluate(const QString& script) override;

    /// Ends the page for good. A profile must outlive its pages.
    void empty();

private:
    void loadPending();

    std::unique_ptr<Page> m_page;
    std::unique_ptr<QWebEngineView> m_view;
    std::function<void()> m_onLoadEnded;
    QUrl m_pendingUrl;
    QByteArrayList m_pendingCookies;
    QTimer m_cookieDeadline;
};

} // namespace vantorel
