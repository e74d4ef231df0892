#include "tests/tray/TrayFixture.h"
#include "tray/IPRestrictedErrorView.h"

namespace vantorel::test {
namespace {

struct IPRestricted : TrayFixture {
    IPRestricted() { view.show(); }

    IPRestrictedErrorView view{[this] { sent << "recheck"; }, [this] { sent << "switch"; }};
};

TEST_F(IPRestricted, TheMessageFollowsTheAddressWhichCannotPushTheButtonsAway)
{
    const auto message = [this] { return textsOf(&view).value(1); };
    EXPECT_TRUE(message().endsWith("administrator.\n\nYour IP address: "));
    restrictAccess("203.0.113.7");
    EXPECT_TRUE(message().endsWith("Your IP address: 203.0.113.7"));

    restrictAccess(QString("<b>x</b>\\n\n").repeated(1000));
    settle();
    EXPECT_EQ(message().count('\n'), 2);
    EXPECT_LE(view.layout()->totalHeightForWidth(view.width()), view.height());
}

TEST_F(IPRestricted, ASecondRecheckHasToWait)
{
    Scheduler::shared().freeze();
    for (const Duration pause : {1499ms, 1ms, 0ms}) {
        click(&view, "Check again");
        Scheduler::shared().advance(pause);
    }
    click(&view, "Sign in with another account");
    EXPECT_THAT(sent, ElementsAre("recheck", "recheck", "switch"));
}

} // namespace
} // namespace vantorel::test
