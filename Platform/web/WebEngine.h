#pragma once

#include "Platform/web/WebView.h"

namespace vantorel {

/// What the plugin offers. It is built with the program and from these headers, so it needs no version.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    virtual WebView* makeView(const WebViewSetup& setup) = 0;
    virtual void dropData() = 0;
};

} // namespace vantorel

/// The plugin's one entry.
extern "C" Q_DECL_EXPORT vantorel::WebEngine* vantorelWebEngine();
