#pragma once

#include <QString>

namespace vantorel {

/// A script of ours that runs in every document of a web view, among the page's own scripts.
struct UserScript {
    enum class InjectionTime { documentStart, documentEnd };

    QString source;
    InjectionTime injectionTime = InjectionTime::documentEnd;
    bool isForMainFrameOnly = true;
};

} // namespace vantorel
