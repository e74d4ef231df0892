#include "Networker/CookieText.h"

#include "Networker/ServerConfiguration.h"

#include <QRegularExpression>

#include <array>

namespace vantorel {
namespace {

/// The parts between the separators, without the blanks and tabs around them.
QStringList pieces(const QString& text, const QRegularExpression& separator)
{
    static const QRegularExpression outerBlanks(R"(\A[ \t]+|[ \t]+\z)");
    return text.split(separator).replaceInStrings(outerBlanks, {});
}

/// As long as browsers let a cookie live.
constexpr qint64 kLongestAge = 400LL * 24 * 3600;

constexpr std::array kSameSitePolicies{
    std::pair{"strict", QNetworkCookie::SameSite::Strict},
    std::pair{"lax", QNetworkCookie::SameSite::Lax},
    std::pair{"none", QNetworkCookie::SameSite::None},
};

/// An expiry in the form of a Set-Cookie header.
QDateTime httpDate(const QString& text)
{
    const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies("a=b; expires=" + text.toLatin1());
    return parsed.isEmpty() ? QDateTime() : parsed.first().expirationDate();
}

/// What each cookie keeps of its attributes. A page's script must not read what the service kept from it,
/// nor may a cookie outlive the time that the service gave it.
struct Attributes {
    QDateTime expiry;
    std::optional<qint64> maxAge;
};

void applyAttribute(QNetworkCookie& cookie, Attributes& kept, const QString& attribute)
{
    const QStringList parts = attribute.split('=');
    const QString name = parts.first().toLower();
    if (name == "secure")
        cookie.setSecure(true);
    if (name == "httponly")
        cookie.setHttpOnly(true);
    if (parts.size() < 2)
        return;

    const QString value = attribute.section('=', 1);
    if (name == "domain") {
        cookie.setDomain(parts[1]);
    } else if (name == "path") {
        cookie.setPath(parts[1]);
    } else if (name == "expires") {
        // The Z is only a letter here: the time is read as local time.
        const auto expiry = QDateTime::fromString(value, u"yyyy-MM-dd'T'HH:mm:ss'Z'");
        kept.expiry = expiry.isValid() ? expiry : httpDate(value);
    } else if (name == "max-age") {
        bool isNumber = false;
        const qint64 seconds = value.toLongLong(&isNumber);
        if (isNumber)
            kept.maxAge = seconds;
    } else if (name == "samesite") {
        for (const auto& [text, policy] : kSameSitePolicies) {
            if (value.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
                cookie.setSameSitePolicy(policy);
        }
    }
}

} // namespace

std::optional<QNetworkCookie> toCookie(const QString& line, const QString& domain)
{
    static const QRegularExpression semicolon(";");
    static const QRegularExpression lineBreak(R"([\r\n\x00])");
    QStringList attributes = pieces(line, semicolon);
    const QString pair = attributes.takeFirst();
    // One cookie with a line break would get every request that carries it refused.
    if (pair.indexOf('=') < 1 || pair.contains(lineBreak))
        return std::nullopt;

    QNetworkCookie cookie(pair.section('=', 0, 0).toUtf8(), pair.section('=', 1).toUtf8());
    cookie.setDomain(domain);
    cookie.setPath("/");
    Attributes kept;
    for (const QString& attribute : std::as_const(attributes))
        applyAttribute(cookie, kept, attribute);
    // A maximum age outweighs an expiry, and one of zero or less has already passed.
    if (kept.maxAge)
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(
            *kept.maxAge <= 0 ? -1 : std::min(*kept.maxAge, kLongestAge)));
    else if (kept.expiry.isValid())
        cookie.setExpirationDate(kept.expiry);
    return cookie;
}

QList<QNetworkCookie> toCookies(const QString& text)
{
    QList<QNetworkCookie> cookies;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        if (const auto cookie = toCookie(line, domain(DomainType::current)))
            cookies << *cookie;
    }
    return cookies;
}

std::shared_ptr<CookieStorage> toCookieStorage(const QString& text)
{
    for (const QNetworkCookie& cookie : toCookies(text))
        CookieStorage::shared()->setCookie(cookie);
    return CookieStorage::shared();
}

QMap<QString, QString> getMapFromCookieString(const QString& text, const QStringList& keys)
{
    static const QRegularExpression separator("[;\n]");
    QMap<QString, QString> values;
    for (const QString& piece : pieces(text, separator)) {
        const QString key = piece.section('=', 0, 0);
        const QString value = piece.section('=', 1);
        if (!key.isEmpty() && !value.isEmpty() && keys.contains(key))
            values[key] = value;
    }
    return values;
}

} // namespace vantorel
