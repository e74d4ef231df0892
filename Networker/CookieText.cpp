#include "Networker/CookieText.h"

#include "Networker/ServerConfiguration.h"

#include <QRegularExpression>

namespace vantorel {
namespace {

/// The parts between the separators, without the blanks and tabs around them.
QStringList pieces(const QString& text, const QRegularExpression& separator)
{
    static const QRegularExpression outerBlanks(R"(\A[ \t]+|[ \t]+\z)");
    return text.split(separator).replaceInStrings(outerBlanks, {});
}

void applyAttribute(QNetworkCookie& cookie, const QString& attribute)
{
    const QStringList parts = attribute.split('=');
    const QString name = parts.first().toLower();
    if (name == "secure")
        cookie.setSecure(true);
    if (parts.size() < 2)
        return;

    if (name == "domain") {
        cookie.setDomain(parts[1]);
    } else if (name == "path") {
        cookie.setPath(parts[1]);
    } else if (name == "expires") {
        // The Z is only a letter here: the time is read as local time.
        const auto expiry = QDateTime::fromString(attribute.section('=', 1), u"yyyy-MM-dd'T'HH:mm:ss'Z'");
        if (expiry.isValid())
            cookie.setExpirationDate(expiry);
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
    for (const QString& attribute : std::as_const(attributes))
        applyAttribute(cookie, attribute);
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
