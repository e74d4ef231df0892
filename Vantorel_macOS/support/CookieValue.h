#pragma once

#include <QString>

#include <optional>

namespace vantorel {

/// The value of a cookie in a Cookie header: that of exactly this name, or else that of the first part
/// which contains the name.
std::optional<QString> cookieValue(const QString& name, const QString& header);

} // namespace vantorel
