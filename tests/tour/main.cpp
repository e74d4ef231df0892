#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "tests/tour/Tour.h"

#include <iostream>

using namespace vantorel;
using namespace vantorel::test;

int main(int argc, char** argv)
{
    const QStringList languages{"en", "ko", "ja", "zh-Hans", "zh-Hant"};
    const QStringList arguments(argv + 1, argv + argc);
    const QString language = arguments.value(1, languages.first());
    if (arguments.isEmpty() || arguments.size() > 2 || !languages.contains(language)) {
        std::cerr << "Usage: vantorel-tour FOLDER [" << qPrintable(languages.join('|')) << "]\n"
                  << "Plays Vantorel on a virtual screen, and leaves screenshots in the folder.\n";
        return EXIT_FAILURE;
    }

    try {
        const ScratchHome home;
        const SessionBus bus;
        // A small laptop's screen, where the tallest windows only just fit.
        const VirtualScreen screen(QSize(1280, 800)
                                   * std::max(1.0, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()));
        const QApplication application(argc, argv);
        Tour tour(arguments.first());

        // What Qt and the web engine have to say would drown the steps.
        Logger::captureQtMessages();
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3");

        setAppLanguage(language);
        return tour.play() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << "The tour could not start. " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
