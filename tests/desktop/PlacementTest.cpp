#include "Platform/desktop/Placement.h"

#include "tests/support/Testing.h"

#include <climits>

namespace vantorel::test {
namespace {

using Placement::ScreenArea;

constexpr QRect kScreen(0, 0, 1280, 800);
const ScreenArea kTopBar{kScreen, kScreen.adjusted(0, 32, 0, 0)};
const ScreenArea kBottomPanel{kScreen, kScreen.adjusted(0, 0, 0, -44)};
const ScreenArea kLeftPanel{kScreen, kScreen.adjusted(48, 0, 0, 0)};
const ScreenArea kRightPanel{kScreen, kScreen.adjusted(0, 0, -48, 0)};
const ScreenArea kTopAndBottom{kScreen, kScreen.adjusted(0, 28, 0, -48)};
const ScreenArea kNothingReserved{kScreen, kScreen};
const ScreenArea kSecondScreen{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}};
constexpr QSize kPopover(360, 500);

QRect iconAt(QPoint centre)
{
    QRect icon(QPoint(), QSize(24, 24));
    icon.moveCenter(centre);
    return icon;
}

TEST(Placement, BelievesOnlyAPositionThatCanBeOnAPanel)
{
    const struct {
        const char* name;
        QPoint position;
        const ScreenArea& screen;
        bool isBelieved;
    } cases[] = {
        {"on the top bar", {1182, 16}, kTopBar, true},
        {"below the top bar", {1182, 40}, kTopBar, false},
        {"on a bottom panel", {1093, 778}, kBottomPanel, true},
        {"on a side panel", {20, 600}, kLeftPanel, true},
        {"the middle, nothing reserved", {640, 400}, kNothingReserved, false},
        {"by the top edge, nothing reserved", {1200, 15}, kNothingReserved, true},
        {"by the bottom edge, nothing reserved", {300, 790}, kNothingReserved, true},
        {"within the panel's widget", {8, 14}, kNothingReserved, false},
        {"off the screen", {1300, 10}, kTopBar, false},
        {"negative", {-8, -14}, kTopBar, false},
        {"huge", {INT_MAX, INT_MAX}, kTopBar, false},
        {"least", {INT_MIN, INT_MIN}, kNothingReserved, false},
        {"on the second screen's panel", {3000, 1060}, kSecondScreen, true},
    };
    for (const auto& [name, position, screen, isBelieved] : cases)
        EXPECT_EQ(Placement::isOnPanel(position, screen), isBelieved) << name;
}

TEST(Placement, ThePopoverTouchesThePanelBesideTheIcon)
{
    const struct {
        const char* name;
        QRect anchor;
        const ScreenArea& screen;
        QPoint position;
    } cases[] = {
        {"top bar, icon at the right", iconAt({1182, 16}), kTopBar, {916, 32}},
        {"top bar, icon in the middle", iconAt({640, 16}), kTopBar, {460, 32}},
        {"bottom panel", iconAt({1093, 778}), kBottomPanel, {913, 256}},
        {"bottom panel, icon at the left", iconAt({10, 778}), kBottomPanel, {4, 256}},
        {"left panel", iconAt({24, 700}), kLeftPanel, {48, 296}},
        {"right panel", iconAt({1256, 100}), kRightPanel, {872, 4}},
        {"top of two panels", iconAt({1200, 14}), kTopAndBottom, {916, 28}},
        {"bottom of two panels", iconAt({600, 776}), kTopAndBottom, {420, 252}},
        {"second screen", iconAt({3000, 1060}), kSecondScreen, {2820, 540}},
        {"nothing reserved, icon at the top", iconAt({1200, 14}), kNothingReserved, {916, 31}},
        {"nothing reserved, icon at the bottom", iconAt({1200, 788}), kNothingReserved, {916, 273}},
        // A control inside a window: below it, or above it when there is no room.
        {"below a control", {600, 100, 25, 24}, kTopBar, {432, 128}},
        {"above a control", {600, 700, 25, 24}, kTopBar, {432, 196}},
    };
    for (const auto& [name, anchor, screen, position] : cases)
        EXPECT_EQ(Placement::popoverRect(anchor, kPopover, screen), QRect(position, kPopover)) << name;
}

TEST(Placement, WithoutAnAnchorThePopoverGoesToTheTraysCorner)
{
    const struct {
        const ScreenArea& screen;
        QPoint position;
    } cases[] = {
        {kTopBar, {916, 32}},      {kBottomPanel, {916, 256}}, {kLeftPanel, {48, 296}},
        {kRightPanel, {872, 296}}, {kTopAndBottom, {916, 28}}, {kNothingReserved, {916, 32}},
    };
    for (const auto& [screen, position] : cases)
        EXPECT_EQ(Placement::popoverRect({}, kPopover, screen), QRect(position, kPopover)) << position.x();
}

TEST(Placement, ThePopoverIsOnScreenWhateverTheAnchor)
{
    const int values[] = {INT_MIN, -100000, -1, 0, 5, 640, 1279, 1280, 100000, INT_MAX};
    for (const ScreenArea& screen : {kTopBar, kBottomPanel, kLeftPanel, kNothingReserved}) {
        for (const int x : values) {
            for (const int y : values) {
                const QRect anchor(QPoint(x / 2, y / 2), QSize(24, 24));
                const QRect placed = Placement::popoverRect(anchor, kPopover, screen);
                ASSERT_TRUE(screen.available.contains(placed))
                    << x << "," << y << " " << placed.x() << "," << placed.y();
            }
        }
    }
    // Too large for the screen: the top left stays in view.
    EXPECT_EQ(Placement::popoverRect(iconAt({1182, 16}), {2000, 2000}, kTopBar).topLeft(), QPoint(4, 32));
}

} // namespace
} // namespace vantorel::test
