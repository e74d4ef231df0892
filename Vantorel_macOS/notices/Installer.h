#pragma once

#include "Platform/system/Task.h"

#include <QString>

namespace vantorel::Installer {

/// Asks for administrator rights and has the system's package tool install the file. False if the user
/// refused or the tool failed. Cancelling the task leaves the tool running: half an install is worse.
Task<bool> installPackage(QString pkgPath);

} // namespace vantorel::Installer
