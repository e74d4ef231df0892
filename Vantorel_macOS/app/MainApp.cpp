#include "app/MainApp.h"

#include "Common/CommonConstants.h"
#include "Common/Device.h"
#include "Logger/Logger.h"
#include "Platform/desktop/SingleInstance.h"
#include "Platform/system/Error.h"
#include "toolkit/Theme.h"

#include <QApplication>

namespace vantorel::MainApp {
namespace {

/// Asked for at the start: once an update has replaced the file, the system no longer knows our path.
const QString& executable()
{
    static const QString path = QApplication::applicationFilePath();
    return path;
}

} // namespace

void configure()
{
    QApplication::setApplicationName(CommonConstants::App::name);
    // Qt adds it to each window's title, for a task bar in which "Settings" could be anybody's.
    QApplication::setApplicationDisplayName(CommonConstants::App::name);
    QApplication::setApplicationVersion(Device::appVersion());
    QApplication::setDesktopFileName(CommonConstants::App::identifier);
    QApplication::setQuitOnLastWindowClosed(false);
    applyTheme();
    executable();
}

bool startSuccessor()
{
    if (executable().isEmpty()) {
        Logger::error(LogCategory::general, "Failed to get executable path for relaunch");
        return false;
    }
    Logger::info(LogCategory::general, "Relaunching application from " + executable());
    try {
        Logger::info(
            LogCategory::general,
            QString("Spawned helper process (PID: %1), exiting current process").arg(relaunch(executable())));
        return true;
    } catch (const Error& error) {
        Logger::error(LogCategory::general, "posix_spawn failed: " + describe(error));
        return false;
    }
}

} // namespace vantorel::MainApp
