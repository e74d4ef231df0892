#include "Sandbox/service/Service.h"

#include <QCoreApplication>

using namespace vantorel::sandbox;

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    return guardedMain([] {
        Service service(Layout(QCoreApplication::arguments().value(1)));
        print(kReady);
        return QCoreApplication::exec();
    });
}
