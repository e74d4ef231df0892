#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// An account's drive on this computer: a folder that the sync extension keeps in step with the service.
struct SyncDomain {
    QString identifier;
    QString displayName;
    CODABLE(identifier, displayName)

    bool operator==(const SyncDomain&) const = default;

    /// The identifier of the folder itself. That of any other item is "/" and its path beneath it.
    static constexpr auto rootItem = "root";

    /// One for each identifier, so that two accounts never share files.
    QString folder() const;

    /// Where the user finds an item; nothing if the domain is not registered or the item is outside it.
    std::optional<QString> userVisiblePath(const QString& itemIdentifier) const;
};

/// The registered domains, in a file that the extension reads. Each of these throws `Error`.
namespace SyncDomains {

QString registryFile();
QList<SyncDomain> all();

/// Registers the domain and makes its folder.
void add(const SyncDomain& domain);

/// The folders, and the user's files in them, stay.
void removeAll();

} // namespace SyncDomains
} // namespace vantorel
