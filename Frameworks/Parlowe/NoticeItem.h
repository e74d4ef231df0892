#pragma once

#include "Platform/system/Codable.h"

// The notice list, as the notice host serves it:
//
//     GET /notices/v1/list?language=en_US&version=1.0.0        with the login's cookies, if there is a login
//
//     {"notices": [
//       {"uuid": "n-1", "title": "Maintenance", "body": "Plain text.", "date": 1767225600000},
//       {"uuid": "n-2", "title": "Vantorel 1.1", "body": "What is new.", "date": 1767312000000,
//        "update": {"version": "1.1.0", "forced": false,
//                   "url": "/packages/vantorel_1.1.0.deb", "size": 4096, "sha256": "9f86d0..."}}]}

namespace vantorel {

/// A release of the application, and the package that installs it.
struct AppUpdate {
    QString version;
    /// Earlier versions may no longer be used.
    bool forced = false;
    /// An https address, or a path on the notice host.
    QString url;
    qint64 size = 0;
    /// In hexadecimal.
    QString sha256;
    CODABLE(version, forced, url, size, sha256)

    bool operator==(const AppUpdate&) const = default;
};

struct NoticeItem {
    QString uuid;
    QString title;
    /// Plain text.
    QString body;
    QDateTime date;
    /// Present in an update notice.
    std::optional<AppUpdate> update;
    CODABLE(uuid, title, body, date, update)

    bool operator==(const NoticeItem&) const = default;

    /// The version that the notice announces; empty in a general notice.
    QString appVersion() const { return update ? update->version : QString(); }
};

struct NoticeList {
    static constexpr auto path = "/notices/v1/list";

    QList<NoticeItem> notices;
    CODABLE(notices)
};

} // namespace vantorel
