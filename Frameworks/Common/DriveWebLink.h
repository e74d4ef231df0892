#pragma once

#include <QStringList>

/// Addresses of the service's web pages. `prefix` is that of the phase, and goes before the host.
/// Every id is percent-encoded.
namespace vantorel::DriveWebLink {

enum class Kind { item, shareProposal, sharedWithMe, sharedByMe };

QString webLink(Kind kind, const QString& prefix, const QString& itemId, qint64 resourceLocation);

/// The page of a file-manager action on one item.
QString action(const QString& prefix, const QString& name, const QString& itemId, qint64 resourceLocation);
QString sendEmail(const QString& prefix, const QStringList& itemIds);
QString fileLockInfo(const QString& prefix, const QStringList& itemIds, qint64 resourceLocation);

QString help(const QString& prefix, const QString& language);
QString contactUs(bool isAdministrator, const QString& language);

/// An article of the user guide, which exists only in Japanese.
QString useGuide(const QString& articlePath);

/// How to install and start the sync extension.
QString extensionGuide();

} // namespace vantorel::DriveWebLink
