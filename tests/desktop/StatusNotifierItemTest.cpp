#include "Platform/desktop/StatusItem.h"
#include "tests/support/StatusNotifierPanel.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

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

/// The largest difference of a colour channel between two images of the same size.
int largestDifference(const QImage& one, const QImage& other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QColor a = one.pixelColor(x, y);
            const QColor b = other.pixelColor(x, y);
            for (const int difference :
                 {a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue(), a.alpha() - b.alpha()})
                largest = std::max(largest, std::abs(difference));
        }
    }
    return largest;
}

QImage drawn(const QString& artwork, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(artwork).render(&painter);
    painter.end();
    return image.convertedTo(QImage::Format_ARGB32);
}

TEST(StatusNotifierItemTest, OffersEachIconDrawnAfreshForScreensScaledTwiceAndThreeTimes)
{
    StatusItem item;
    StatusNotifierPanel panel;
    ASSERT_EVENTUALLY(panel.hasItem());
    const QDir artwork(TRAY_ARTWORK);
    // Every state's icon, and both frames of a sync.
    const QStringList states = artwork.entryList({"tray_*.svg"});
    ASSERT_GE(states.size(), 8);
    for (const QString& state : states) {
        const int changes = panel.iconChanges();
        item.setIcon(QIcon(artwork.filePath(state)));
        ASSERT_EVENTUALLY(panel.iconChanges() > changes) << state.toStdString();

        QList<int> sides;
        for (const QImage& image : panel.icons()) {
            ASSERT_FALSE(image.isNull()) << state.toStdString();
            sides << image.width();
            EXPECT_EQ(image.height(), image.width());
            // An image scaled up from a smaller one would be soft at every edge.
            EXPECT_LE(largestDifference(image, drawn(artwork.filePath(state), image.size())), 2)
                << state.toStdString() << " at " << image.width();
        }
        // A panel's usual 22 and 24 px, at each scale.
        for (const int side : {22, 24, 44, 48, 66, 72})
            EXPECT_TRUE(sides.contains(side)) << state.toStdString() << " at " << side;
    }
}

TEST(StatusNotifierItemTest, OffersAnIconOfImagesAtTheirOwnSizesOnly)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::green);
    StatusItem item{QIcon(pixmap)};
    StatusNotifierPanel panel;
    ASSERT_EVENTUALLY(panel.hasItem());
    QList<QSize> sizes;
    for (const QImage& image : panel.icons())
        sizes << image.size();
    EXPECT_THAT(sizes, testing::ElementsAre(QSize(16, 16), QSize(22, 22), QSize(24, 24)));
}

} // namespace
} // namespace vantorel::test
