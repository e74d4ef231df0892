#include "Platform/desktop/X11.h"
#include "tests/support/Testing.h"

#include <QScopeGuard>

#include <optional>

namespace vantorel::test {
namespace {

TEST(PlatformChoice, TakesX11WhereThereIsOneUnlessTheUserChoseAndKeepsItFromOtherPrograms)
{
    const QByteArray earlierDisplay = qgetenv("DISPLAY");
    const QByteArray earlierPlatform = qgetenv("QT_QPA_PLATFORM");
    const auto restore = qScopeGuard([&] {
        qputenv("DISPLAY", earlierDisplay);
        qputenv("QT_QPA_PLATFORM", earlierPlatform);
    });
    const struct {
        const char* chosen;
        const char* display;
        const char* during;
        const char* after;
    } cases[] = {
        {nullptr, ":7", "xcb", nullptr},
        {"wayland", ":7", "wayland", "wayland"},
        {"offscreen", nullptr, "offscreen", "offscreen"},
        {nullptr, nullptr, nullptr, nullptr},
    };
    const auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    const auto current = [] {
        return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? std::optional(qgetenv("QT_QPA_PLATFORM"))
                                                            : std::nullopt;
    };
    const auto optional = [](const char* value) {
        return value ? std::optional(QByteArray(value)) : std::nullopt;
    };
    for (const auto& [chosen, display, during, after] : cases) {
        set("QT_QPA_PLATFORM", chosen);
        set("DISPLAY", display);
        {
            const X11::PlatformChoice choice;
            EXPECT_EQ(current(), optional(during)) << chosen << display;
        }
        EXPECT_EQ(current(), optional(after)) << chosen << display;
    }
}

} // namespace
} // namespace vantorel::test
