#include "Common/CommonConstants.h"
#include "Common/Deployment.h"
#include "Logger/Logger.h"
#include "Platform/desktop/QuitSignals.h"
#include "Platform/desktop/SingleInstance.h"
#include "Platform/desktop/Workspace.h"
#include "Platform/desktop/X11.h"
#include "app/MainApp.h"
#include "app/VantorelAppDelegate.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <optional>

using namespace vantorel;

namespace {

bool hasDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

/// Started from the desktop's menu, nobody reads the error output: on a display the message also shows.
int refuseToStart(int argc, char** argv, const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (hasDisplay()) {
        std::optional<X11::PlatformChoice> platform(std::in_place);
        const QApplication application(argc, argv);
        platform.reset();
        QMessageBox box(QMessageBox::Critical, CommonConstants::App::name, message, QMessageBox::Ok);
        box.exec();
    }
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    // A Wayland compositor and its task bar know a window, and its icon, by the desktop entry that it names:
    // every window has it from the first on, the one that refuses to start among them.
    QApplication::setDesktopFileName(CommonConstants::App::identifier);
    try {
        Deployment::current();
    } catch (const DeploymentError& error) {
        return refuseToStart(argc, argv, QString("Vantorel cannot start. ") + error.what());
    }

    std::optional<X11::PlatformChoice> platform(std::in_place);
    const QApplication application(argc, argv);
    platform.reset();
    SingleInstance instance;
    if (!instance.claim())
        return EXIT_SUCCESS;

    MainApp::configure();
    Logger::captureQtMessages();
    quitOnSignals();
    Workspace::watchOpener();

    VantorelAppDelegate delegate;
    const Subscription reopening = instance.reopened.subscribe([&] { delegate.handleReopen(); });
    delegate.app.start();
    return QApplication::exec();
}
