#pragma once

#include "Common/Localization.h"
#include "tests/support/VirtualScreen.h"

#include <QDir>
#include <QWidget>

namespace vantorel::test {

/// Someone at the virtual screen, with a real mouse, a real keyboard and a camera. Each act first waits until
/// a person could do it, and throws if that never happens. A `key` is that of a text in the string tables.
class Visitor {
public:
    /// Removes the screenshots of an earlier visit from the folder. Before each photograph, `tidy` clears
    /// away what a person would have put aside, such as the notifications that they have read.
    Visitor(const QString& screenshotFolder, std::function<void()> tidy);

    /// Waits until the window that `find` answers has the focus.
    static QWidget* awaitWindow(const char* what, const std::function<QWidget*()>& find);
    /// These read the window that has the keyboard.
    static bool sees(const QString& text);
    static void awaitText(const QString& text);

    void clickIcon(Qt::MouseButton button = Qt::LeftButton) const;
    /// The button with that title or accessible name.
    void clickTitled(const QString& name) const;
    void click(const char* key) const { clickTitled(localized(key)); }
    void doubleClick(QWidget* widget, QPoint position) const;
    void press(const QString& keys) const { m_screen.press(keys); }
    void type(const QString& text) const { m_screen.type(text); }
    /// Presses a key, and waits until it has closed the window that has the keyboard.
    void closeWith(const QString& keys) const;

    /// The window that has the focus, with whatever lies over it.
    void photograph(const QString& name);
    void photographScreen(const QString& name);

    QString screenshotFolder() const { return m_folder.path(); }

private:
    /// Answers where that is on the screen.
    QPoint pointAt(QWidget* widget, QPoint position) const;
    void save(const QImage& image, const QString& name);

    const VirtualScreen& m_screen = VirtualScreen::current();
    QDir m_folder;
    std::function<void()> m_tidy;
    int m_screenshotCount = 0;
};

} // namespace vantorel::test
