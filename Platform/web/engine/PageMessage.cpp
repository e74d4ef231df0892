#include "Platform/web/engine/PageMessage.h"

#include "Platform/system/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vantorel {

std::optional<PageMessage> readPageMessage(const QString& line, const QStringList& names)
{
    if (!line.startsWith(kMessageMark) || line.size() > kLongestPageMessage)
        return std::nullopt;
    const QByteArray text = QStringView(line).sliced(kMessageMark.size()).toUtf8();
    if (findJsonFault(text))
        return std::nullopt;
    const QJsonArray parts = QJsonDocument::fromJson(text).array();
    if (QString name = parts.at(0).toString(); names.contains(name))
        return PageMessage{std::move(name), parts.at(1)};
    return std::nullopt;
}

} // namespace vantorel
