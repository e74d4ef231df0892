#include "Platform/desktop/LoginItem.h"

#include "Platform/system/Error.h"
#include "Platform/system/Folders.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Testing.h"

namespace vantorel::test {
namespace {

using testing::HasSubstr;

QString entryPath()
{
    return Folders::autostart() + "/vantorel.desktop";
}

TEST(LoginItemTest, QuotesTheProgramAndFollowsItWhenItMoves)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/my apps/Vantorel", R"("/opt/my apps/Vantorel")"},
        {R"(/a"b$c`d\e%f)", R"("/a\\"b\\$c\\`d\\\\e%%f")"},
        {"/a\nHidden=true", R"("/a\nHidden=true")"},
        {"/usr/bin/Vantorel", R"("/usr/bin/Vantorel")"},
    };
    for (const auto& [executable, line] : cases) {
        LoginItem::setRegistered(true, executable);
        EXPECT_THAT(readFile(entryPath()).toStdString(), HasSubstr(std::string("\nExec=") + line + '\n'));
    }
    EXPECT_TRUE(LoginItem::isRegistered());
    LoginItem::setRegistered(false);
    LoginItem::setRegistered(false);
    EXPECT_FALSE(LoginItem::isRegistered());
}

TEST(LoginItemTest, LeavesOffWhatTheUserSwitchedOffInTheDesktop)
{
    const QByteArray switchedOff = "[Desktop Entry]\nHidden=true\n";
    writeFile(entryPath(), switchedOff);
    LoginItem::setRegistered(true);
    EXPECT_EQ(readFile(entryPath()), switchedOff);
}

TEST(LoginItemTest, AFullDiskLeavesTheEarlierEntry)
{
    LoginItem::setRegistered(true);
    const QByteArray earlier = readFile(entryPath());
    {
        const FullDisk full(10);
        EXPECT_THROW(LoginItem::setRegistered(true, "/moved/Vantorel"), Error);
    }
    EXPECT_EQ(readFile(entryPath()), earlier);
}

TEST(LoginItemTest, ReportsAnEntryThatCannotBeWritten)
{
    writeFile(Folders::autostart(), "a file in place of the folder");
    EXPECT_THROW(LoginItem::setRegistered(true), Error);
}

} // namespace
} // namespace vantorel::test
