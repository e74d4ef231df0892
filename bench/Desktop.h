#pragma once

#include "tests/support/BusPeers.h"
#include "tests/support/Testing.h"
#include "tests/support/VirtualScreen.h"

#include <QApplication>

namespace vantorel::bench {

/// What a benchmark of the whole application stands on: a home, a bus and a screen of its own, in that
/// order, and the application object.
struct Desktop {
    Desktop(int& argc, char** argv)
        : application(argc, argv)
    {}

    const test::ScratchHome home;
    const test::SessionBus bus;
    const test::VirtualScreen screen;
    const QApplication application;
};

} // namespace vantorel::bench
