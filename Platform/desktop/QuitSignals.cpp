#include "Platform/desktop/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/eventfd.h>

#include <csignal>

namespace vantorel {

void quitOnSignals()
{
    static const int wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::exit(); // Unlike quit(), no window can refuse this.
    });

    struct sigaction action = {};
    action.sa_handler = [](int) { eventfd_write(wakeUp, 1); };
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : {SIGTERM, SIGINT})
        sigaction(number, &action, nullptr);
}

} // namespace vantorel
