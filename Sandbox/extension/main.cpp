#include "Sandbox/extension/Extension.h"

#include <QCoreApplication>

using namespace vantorel::sandbox;

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    return guardedMain([] {
        Extension extension(Layout(QCoreApplication::arguments().value(1)).manifest());
        print(kReady);
        return QCoreApplication::exec();
    });
}
