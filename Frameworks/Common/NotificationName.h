#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// The distributed notifications that reach the application.
enum class NotificationName {
    /// A file-manager action that opens a page. Its object is "<user key>$<action>$<target>".
    openWeb,
    /// A file-manager action to be counted. Its object names the event.
    brannicTracking,
    /// The extension has started and needs the login.
    reconnect,
    /// The service has refused the login's cookies.
    reauthorizeRequest,
};

constexpr auto rawValues(NotificationName)
{
    using enum NotificationName;
    return std::to_array<RawValue<NotificationName>>({
        {openWeb, "openWeb"},
        {brannicTracking, "brannicTracking"},
        {reconnect, "reconnect"},
        {reauthorizeRequest, "reauthorizeRequest"},
    });
}

void distributed(NotificationName notification, const QString& object = {});

} // namespace vantorel
