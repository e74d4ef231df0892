#include "Platform/desktop/AppIcon.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace vantorel {
namespace {

/// The theme's part of the icon's path.
constexpr auto kInTheme = "/hicolor/scalable/apps/";

} // namespace

QString appIconFile()
{
    // The icon is named as the desktop entry is.
    const QFileInfo icon(QGuiApplication::applicationDirPath() + "/" VANTOREL_ICONS + kInTheme
                         + QGuiApplication::desktopFileName() + ".svg");
    return icon.isFile() ? icon.canonicalFilePath() : QString();
}

QString appIconThemeFolder()
{
    const QString file = appIconFile();
    return file.isEmpty() ? QString() : file.left(file.indexOf(kInTheme));
}

} // namespace vantorel
