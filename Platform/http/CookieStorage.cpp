#include "Platform/http/CookieStorage.h"

namespace vantorel {

const std::shared_ptr<CookieStorage>& CookieStorage::shared()
{
    static const auto storage = std::make_shared<CookieStorage>();
    return storage;
}

QByteArray CookieStorage::headerFor(const QUrl& url) const
{
    QByteArrayList pairs;
    for (const QNetworkCookie& cookie : cookiesForUrl(url))
        pairs << cookie.name() + '=' + cookie.value();
    return pairs.join("; ");
}

void CookieStorage::accept(const QByteArray& setCookie, const QUrl& url)
{
    setCookiesFromUrl(QNetworkCookie::parseCookies(setCookie), url);
}

} // namespace vantorel
