#pragma once

#include "Platform/system/Task.h"
#include "Sandbox/extension/Version.h"

#include <QHash>
#include <QSet>

namespace vantorel::sandbox {

/// The drive at the service, by the ids of the local items. Each folder is listed once, so one of these
/// is for one piece of work. Every call throws what `Networker` throws.
class RemoteDrive {
public:
    /// Nothing if the service does not have the item.
    Task<std::optional<Version>> versionOf(QString id);

    Task<> createFolder(QString id);
    Task<> upload(QString id, Version version, QByteArray content, bool overwrite);

    /// Whether the service has exactly these bytes. It is asked for all of them.
    Task<bool> holds(QString id, QByteArray content);

private:
    struct Entry {
        QString fileId;
        Version version;
        QString downloadUrl;
    };

    Task<std::optional<Entry>> find(QString id);
    /// Creates the folder if the service does not have it.
    Task<QString> folderId(QString id);

    QHash<QString, Entry> m_entries{{"", {"root"}}};
    QSet<QString> m_listed;
};

} // namespace vantorel::sandbox
