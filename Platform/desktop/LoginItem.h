#pragma once

#include <QCoreApplication>
#include <QString>

/// Starting with the user's desktop session: an entry in `Folders::autostart()`.
namespace vantorel::LoginItem {

bool isRegistered();

/// Throws `Error` if the entry cannot be written or removed. An entry that the user has switched off in the
/// desktop's own settings stays off until it is removed and registered anew.
void setRegistered(bool isRegistered, const QString& executable = QCoreApplication::applicationFilePath());

} // namespace vantorel::LoginItem
