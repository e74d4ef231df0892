#pragma once

#include <QUrl>

#include <functional>

namespace vantorel {

/// What the application tells the notice host about its user.
struct NoticeEnv {
    static NoticeEnv& shared();

    /// The root of the notice host in the current phase. Throws `DeploymentError`.
    static QUrl host();

    /// Such as "en_US".
    QString language;
    /// Answers the value of a Cookie header, or nothing while nobody is signed in.
    std::function<QString()> cookie = [] { return QString(); };
};

} // namespace vantorel
