#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

#include <memory>

namespace vantorel {

/// Cookies, in memory only. One whose domain has no leading dot goes to that host alone.
class CookieStorage : private QNetworkCookieJar {
public:
    /// The login's cookies, which the REST client and the web views share.
    static const std::shared_ptr<CookieStorage>& shared();

    QList<QNetworkCookie> cookies() const { return allCookies(); }
    /// Replaces a cookie of the same name, domain and path.
    void setCookie(const QNetworkCookie& cookie) { insertCookie(cookie); }
    void clear() { setAllCookies({}); }

    /// The value of the Cookie header for that address; empty if no cookie goes there.
    QByteArray headerFor(const QUrl& url) const;
    /// Takes a Set-Cookie value, unless it is for a domain that `url` cannot speak for.
    void accept(const QByteArray& setCookie, const QUrl& url);
};

} // namespace vantorel
