#include "toolkit/Images.h"

#include "Common/Localization.h"
#include "tests/support/Testing.h"
#include "toolkit/TrayIcons.h"

#include <QDirIterator>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace vantorel {
namespace {

QStringList sourceFiles(const QStringList& patterns)
{
    QStringList paths;
    for (const char* folder : {SOURCE_DIR "/Vantorel_macOS", SOURCE_DIR "/Frameworks/BusinessLogic"}) {
        for (QDirIterator file(folder, patterns, QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
            paths << file.next();
    }
    return paths;
}

QImage drawn(const QString& name, int side, int scale)
{
    QImage image(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawImage(painter, {0, 0, side, side}, name);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

TEST(Images, EveryNameInTheSourcesHasItsArtwork)
{
    QSet<QString> artwork;
    for (const QString& path : sourceFiles({"*.svg"})) {
        EXPECT_TRUE(QSvgRenderer(path).isValid()) << qPrintable(path);
        artwork << QFileInfo(path).completeBaseName();
    }

    // What is spelled like an image, and whatever is handed to the functions that take one.
    const QRegularExpression use(
        R"re((?|"((?:ic\d*_|icon-|icRadio|file_|sync_|AppIcon|tray_(?!window))[\w-]*)")re"
        R"re(|(?:ImageView|ProgressView|namedIcon|setImage|imageSize)\("([^"]+)"))re");
    QSet<QString> used;
    for (const QString& path : sourceFiles({"*.cpp", "*.h"})) {
        for (const QRegularExpressionMatch& match : use.globalMatch(test::readFile(path)))
            used << match.captured(1);
    }
    used.removeIf([](const QString& name) { return localized(name) != name; });
    EXPECT_GT(used.size(), 25);
    EXPECT_THAT((used - artwork).values(), testing::IsEmpty());
}

TEST(Images, AreRenderedForTheScaleAndUnknownOnesShowNothing)
{
    EXPECT_EQ(drawn("ic20_menu_web", 20, 2), drawn("ic20_menu_web", 40, 1));
    EXPECT_NE(drawn("ic20_menu_web", 20, 2), drawn("unknown", 20, 2));
    EXPECT_EQ(drawn("unknown", 20, 1), drawn("", 20, 1));
    EXPECT_TRUE(namedIcon("unknown").isNull());
}

TEST(Images, TheStatusItemGoesByTheKindOfStatusAlone)
{
    using enum AppStatus::Kind;
    const std::pair<AppStatus::Kind, QString> cases[]{
        {completed, "tray_sync_completion"},
        {syncing, "tray_sync_processing_1"},
        {failed, "tray_sync_failure"},
        {pause, "tray_sync_pause"},
        {logout, "tray_logout"},
        {pauseConditionalAccess, "tray_sync_pause"},
        {networkOff, "tray_network_off"},
        {normal, "tray_status_normal"},
    };
    for (const auto& [kind, name] : cases) {
        EXPECT_EQ(trayIconName({.kind = kind, .failed = 3}), name);
        EXPECT_EQ(namedIcon(name).pixmap(48).width(), 48);
    }
}

} // namespace
} // namespace vantorel
