#pragma once

#include "Platform/web/UserScript.h"

#include <QJsonValue>
#include <QNetworkCookie>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace vantorel {

inline bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "https" || url.scheme() == "http");
}

enum class WebFailure { badAddress, noEngine, unreachable, timedOut, untrusted, other };

/// Called from inside the engine: none of them may delete the view.
struct WebViewHandlers {
    std::function<void()> onLoadStarted;
    /// The server has answered, and its document has begun.
    std::function<void()> onDocument;
    /// The load has ended without a failure, or was given up for another.
    std::function<void()> onLoadEnded;
    std::function<void(WebFailure failure, const QString& detail)> onLoadFailed;
    std::function<void(const QString& name, const QJsonValue& body)> onMessage;
    /// No window is ever opened. The address is whatever the page asked for, or empty when it named none.
    std::function<void(const QUrl&)> onNewWindow;
};

struct WebViewSetup {
    QList<UserScript> scripts;
    /// The members of `window.webkit.messageHandlers`, in every frame.
    QStringList messageHandlerNames;
    /// A PEM file of authorities to trust besides the system's; empty for none.
    QString extraCa;
    WebViewHandlers handlers;
};

/// Shows http and https pages and nothing else. What they store stays in memory.
class WebView : public QWidget {
public:
    /// Loads the engine on first use, which is slow and costs much memory. Null if there is no engine.
    static WebView* make(const WebViewSetup& setup);

    /// The request is made once the cookies are in place.
    virtual void load(const QUrl& url, const QList<QNetworkCookie>& cookies) = 0;
    virtual void stop() = 0;
    virtual void evaluate(const QString& script) = 0;
};

/// Empties all web views, and forgets their cookies, cache and storage. Does nothing if there never was one.
void dropWebData();

} // namespace vantorel
