#pragma once

#include <QString>

/// Where the application keeps things: the XDG folders, or everything beneath `VANTOREL_HOME` if that is
/// set, which makes an instance that shares nothing with the user's installation.
namespace vantorel::Folders {

/// These are made on first use, and are closed to everyone but the user.
QString config();
QString data();
QString state();
QString cache();
QString runtime();

/// Makes `path` such a folder, and answers it.
QString makePrivate(const QString& path);
/// Does the same, and answers whether `path` is now a folder of this user that nobody else can open.
bool isPrivateFolder(const QString& path);

/// The folder in which drive folders are made.
QString home();

/// The folder of the desktop's login items.
QString autostart();

/// Tells instances apart on the bus and in the secret store. Letters, digits and underscores.
QString instanceName();

} // namespace vantorel::Folders
