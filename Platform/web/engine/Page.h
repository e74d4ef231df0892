#pragma once

#include "Platform/web/WebView.h"

#include <QWebEnginePage>

namespace vantorel {

/// A page that keeps to itself: no other schemes, no windows, no dialogs.
class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, WebViewSetup setup);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override;

    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    void addScript(const UserScript& script);
    void report(const QWebEngineLoadingInfo& load) const;

    WebViewSetup m_setup;
};

} // namespace vantorel
