#include "Platform/desktop/StatusItem.h"
#include "tests/support/StatusNotifierPanel.h"
#include "tests/support/Testing.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace vantorel::test {
namespace {

TEST(StatusNotifierItemTest, GivesAHostEveryPropertyItAsksForInItsOwnType)
{
    QGuiApplication::setDesktopFileName("com.vantorel.Vantorel");
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    StatusItem item{QIcon(pixmap)};
    StatusNotifierPanel panel;
    ASSERT_EVENTUALLY(panel.hasItem());

    constexpr auto kImages = "a(iiay)";
    for (const auto& [property, signature] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Category", "s"},
             {"Id", "s"},
             {"Title", "s"},
             {"Status", "s"},
             {"IconName", "s"},
             {"IconThemePath", "s"},
             {"IconAccessibleDesc", "s"},
             {"IconPixmap", kImages},
             {"AttentionIconName", "s"},
             {"AttentionIconPixmap", kImages},
             {"OverlayIconName", "s"},
             {"OverlayIconPixmap", kImages},
             {"ToolTip", "(sa(iiay)ss)"},
             {"ItemIsMenu", "b"},
             {"Menu", "o"},
         })
        EXPECT_EQ(panel.signatureOf(property), signature) << property;

    // The theme folder holds our icon in the build tree as it will once installed.
    EXPECT_TRUE(
        QFileInfo(panel.text("IconThemePath") + "/hicolor/scalable/apps/com.vantorel.Vantorel.svg").isFile())
        << panel.text("IconThemePath").toStdString();
    EXPECT_FALSE(panel.text("IconAccessibleDesc").isEmpty());
}

} // namespace
} // namespace vantorel::test
