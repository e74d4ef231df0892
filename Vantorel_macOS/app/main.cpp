#include "Common/Deployment.h"
#include "Logger/Logger.h"
#include "Platform/desktop/QuitSignals.h"
#include "Platform/desktop/SingleInstance.h"
#include "app/MainApp.h"
#include "app/VantorelAppDelegate.h"

#include <QApplication>

#include <cstdio>

using namespace vantorel;

int main(int argc, char** argv)
{
    try {
        Deployment::current();
    } catch (const DeploymentError& error) {
        std::fprintf(stderr, "Vantorel cannot start. %s\n", error.what());
        return EXIT_FAILURE;
    }

    const QApplication application(argc, argv);
    SingleInstance instance;
    if (!instance.claim())
        return EXIT_SUCCESS;

    MainApp::configure();
    Logger::captureQtMessages();
    quitOnSignals();

    VantorelAppDelegate delegate;
    const Subscription reopening = instance.reopened.subscribe([&] { delegate.handleReopen(); });
    delegate.app.start();
    return QApplication::exec();
}
