#include "tests/support/Testing.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const vantorel::test::ScratchHome home;
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
