#include "support/CookieValue.h"

#include <QStringList>

namespace vantorel {

std::optional<QString> cookieValue(const QString& name, const QString& header)
{
    QStringList parts = header.split(';');
    for (QString& part : parts)
        part = part.trimmed();

    auto found =
        std::ranges::find_if(parts, [&](const QString& part) { return part.startsWith(name + '='); });
    if (found == parts.end())
        found = std::ranges::find_if(parts, [&](const QString& part) { return part.contains(name); });
    if (found == parts.end())
        return std::nullopt;
    return found->mid(found->indexOf(name) + name.size() + 1).remove(R"(\")");
}

} // namespace vantorel
