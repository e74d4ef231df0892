#include "toolkit/CookieHeaderString.h"

#include <QStringList>

namespace vantorel {

QString cookieHeaderString(const QString& cookieText)
{
    QStringList pairs = cookieText.split('\n');
    for (QString& line : pairs)
        line = line.section("; ", 0, 0);
    return pairs.join("; ");
}

} // namespace vantorel
