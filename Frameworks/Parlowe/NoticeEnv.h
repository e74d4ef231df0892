#pragma once

#include "Platform/http/HttpSession.h"

namespace vantorel {

/// What the application tells the notice host about its user.
struct NoticeEnv {
    static NoticeEnv& shared();

    /// Throws `DeploymentError`.
    static HttpSession session();

    /// A GET of an address, or of a path on the notice host. Only that host is sent the cookies.
    /// Throws `DeploymentError`.
    HttpRequest request(const QUrl& location) const;

    /// Such as "en_US".
    QString language;
    /// Answers the value of a Cookie header, or nothing while nobody is signed in.
    std::function<QString()> cookie = [] { return QString(); };
};

} // namespace vantorel
