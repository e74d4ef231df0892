#include "Platform/system/SyncDomain.h"

#include "Platform/system/Defaults.h"
#include "Platform/system/Folders.h"

#include <QDir>
#include <QUrl>

namespace vantorel {
namespace {

constexpr auto kKey = "domains";

void store(const QList<SyncDomain>& domains)
{
    if (!Defaults(SyncDomains::registryFile()).set(kKey, encode(domains)))
        throw Error("Cannot write " + SyncDomains::registryFile());
}

} // namespace

QString SyncDomain::folder() const
{
    return Folders::home() + "/Vantorel-" + QUrl::toPercentEncoding(identifier, "@");
}

std::optional<QString> SyncDomain::userVisiblePath(const QString& itemIdentifier) const
{
    if (std::ranges::count(SyncDomains::all(), identifier, &SyncDomain::identifier) == 0)
        return std::nullopt;
    QString root = QDir::cleanPath(folder());
    if (itemIdentifier == rootItem)
        return root;
    const QString path = QDir::cleanPath(root + '/' + itemIdentifier);
    return path.startsWith(root + '/') ? std::optional(path) : std::nullopt;
}

QString SyncDomains::registryFile()
{
    return Folders::config() + "/domains.json";
}

QList<SyncDomain> SyncDomains::all()
{
    return decode<std::optional<QList<SyncDomain>>>(Defaults(registryFile()).value(kKey))
        .value_or(QList<SyncDomain>());
}

void SyncDomains::add(const SyncDomain& domain)
{
    // The placeholder has no name, and nothing to show in a folder. The user's files are read by nobody else.
    if (!domain.displayName.isEmpty() && !Folders::isPrivateFolder(domain.folder()))
        throw Error("Cannot create " + domain.folder());
    QList<SyncDomain> domains = all();
    domains.removeIf([&](const SyncDomain& other) { return other.identifier == domain.identifier; });
    store(domains << domain);
}

void SyncDomains::removeAll()
{
    store({});
}

} // namespace vantorel
