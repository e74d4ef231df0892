#pragma once

#include "Platform/http/CookieStorage.h"

#include <QMap>

#include <optional>

// A login leaves its session as text: one cookie a line, as "name=value" with optional attributes.

namespace vantorel {

/// `domain` is for a cookie that names none.
std::optional<QNetworkCookie> toCookie(const QString& line, const QString& domain);

/// The cookies of all lines that give one, for the service's cookie domain unless they name another.
QList<QNetworkCookie> toCookies(const QString& text);

/// Puts those cookies into the shared storage, and answers it.
std::shared_ptr<CookieStorage> toCookieStorage(const QString& text);

/// The values of the named cookies in a Cookie header or a cookie text.
QMap<QString, QString> getMapFromCookieString(const QString& text, const QStringList& keys);

} // namespace vantorel
