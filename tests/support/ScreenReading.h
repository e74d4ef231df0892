#pragma once

#include "tests/support/BusPeers.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/Testing.h"

#include <QAccessible>

namespace vantorel::test {

/// The program on the accessibility bus, with a screen reader listening from the start.
struct ScreenReading : testing::Test {
    ScreenReading()
    {
        // Qt looks for the desktop's accessibility at the first question whether a screen reader is there.
        QAccessible::isActive();
        if (!waitFor([this] { return reader.application().has_value(); }))
            throw std::runtime_error("The program does not join the accessibility bus");
    }

    /// What the screen reader heard, for a failure's message.
    std::string said() const { return reader.lines().join('\n').toStdString(); }

    struct AlwaysOn {
        AlwaysOn() { qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"); }
    } alwaysOn;
    AccessibilityBus bus;
    ScreenReader reader;
};

} // namespace vantorel::test
