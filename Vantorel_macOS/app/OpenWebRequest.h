#pragma once

#include "Logger/LazyLogger.h"

#include <QUrl>

namespace vantorel {

class NotificationDataDelegate;

/// The page that a file-manager action asks for with "<user key>$<action>$<target>"; nothing if it has none.
/// Throws `Error` if the request is malformed or is not for the user with `userKey`.
Task<std::optional<QUrl>> pageForOpenWebRequest(QString object, QString userKey,
                                                NotificationDataDelegate* items, LazyLogger* log);

} // namespace vantorel
