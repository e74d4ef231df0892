#pragma once

#include <QString>

namespace vantorel {

/// Turns cookies in set-cookie form, one to a line, into the value of a Cookie header.
QString cookieHeaderString(const QString& cookieText);

} // namespace vantorel
