#pragma once

#include <QJsonValue>
#include <QStringList>

#include <optional>

namespace vantorel {

/// What begins a console line that the page's bridge writes for a message handler.
constexpr QLatin1StringView kMessageMark("vantorel-message:");

/// The longest console line read as a message. A page's messages are a few words (a close, whether it
/// scrolls); a longer line is dropped before it is parsed, which would cost many times its size.
constexpr qsizetype kLongestPageMessage = 64 * 1024;

struct PageMessage {
    QString name;
    QJsonValue body;
};

/// The message that a console line carries to one of `names`, if it is one. Any script of any frame can
/// write such a line, so it is read as strictly as an answer of the service.
std::optional<PageMessage> readPageMessage(const QString& line, const QStringList& names);

} // namespace vantorel
