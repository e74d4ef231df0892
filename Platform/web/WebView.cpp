#include "Platform/web/WebView.h"

#include "Platform/web/WebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <unistd.h>

namespace vantorel {
namespace {

WebEngine* loadedEngine = nullptr;

/// Only beside the program: where it is installed, or in the build tree. No search path has a say.
QString pluginPath()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const char* folder : {VANTOREL_PLUGIN_FOLDER, "../lib"}) {
        const QString path = programFolder.filePath(QString(folder) + "/libVantorelWebEngine.so");
        if (QFile::exists(path))
            return path;
    }
    return {};
}

/// An engine that is loaded after the application has started crashes unless it draws without the GPU.
void prepareEnvironment()
{
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    qputenv("QT_QUICK_BACKEND", "software");
    // Its sandbox refuses to start for root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

WebEngine* loadEngine()
{
    const QString path = pluginPath();
    if (path.isEmpty()) {
        qWarning("The web engine is not installed");
        return nullptr;
    }
    prepareEnvironment();
    QLibrary plugin(path);
    plugin.setLoadHints(QLibrary::PreventUnloadHint);
    const auto entry = reinterpret_cast<decltype(&vantorelWebEngine)>(plugin.resolve("vantorelWebEngine"));
    if (!entry) {
        qWarning("The web engine cannot be loaded: %s", qUtf8Printable(plugin.errorString()));
        return nullptr;
    }
    return entry();
}

} // namespace

WebView* WebView::make(const WebViewSetup& setup)
{
    if (!loadedEngine)
        loadedEngine = loadEngine();
    return loadedEngine ? loadedEngine->makeView(setup) : nullptr;
}

void dropWebData()
{
    if (loadedEngine)
        loadedEngine->dropData();
}

} // namespace vantorel
