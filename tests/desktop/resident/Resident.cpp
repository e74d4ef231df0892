// The least program with the application's life cycle. It tells its story on standard output.

#include "Platform/desktop/QuitSignals.h"
#include "Platform/desktop/SecretStore.h"
#include "Platform/desktop/SingleInstance.h"
#include "Platform/desktop/StatusItem.h"
#include "Platform/desktop/Window.h"

#include <QApplication>

#include <iostream>
#include <thread>

using namespace vantorel;

namespace {

void say(const char* word)
{
    std::cout << word << ' ' << std::flush;
}

Task<> tryKeyring()
{
    try {
        co_await SecretStore::read("key");
    } catch (const SecretStore::Unavailable&) {
        say("no-keyring");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    {
        SingleInstance instance;
        if (!instance.claim())
            return 0;
        quitOnSignals();
        say("started");

        QPixmap icon(24, 24);
        icon.fill(Qt::red);
        const StatusItem item(icon);
        Window window({.size = {100, 100}, .isClosable = false}, new QWidget);
        window.bringToFront();

        TaskScope tasks;
        if (arguments.contains("keyring"))
            tasks.launch(tryKeyring());
        instance.reopened.subscribe(&application, [&] {
            say("reopened");
            if (arguments.contains("relaunch")) {
                relaunch(QApplication::applicationFilePath());
                QApplication::quit();
            }
        });
        QApplication::exec();
    }
    // A slow end, which a successor that did not wait would overtake.
    if (arguments.contains("relaunch"))
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    say("ended");
}
