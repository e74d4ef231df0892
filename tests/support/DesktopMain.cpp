#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"
#include "tests/support/VirtualScreen.h"

#include <QApplication>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const vantorel::test::ScratchHome home;
    const vantorel::test::SessionBus bus;
    const vantorel::test::VirtualScreen screen;
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
