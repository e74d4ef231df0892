#include "tests/tour/Visitor.h"

#include "tests/support/Accessible.h"
#include "tests/support/RunningApp.h"
#include "tests/tour/ClippedTexts.h"
#include "tests/tour/UnnamedControls.h"

#include <QWindow>

namespace vantorel::test {
namespace {

class ReleaseWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        hasSeenRelease = hasSeenRelease || event->type() == QEvent::MouseButtonRelease;
        return false;
    }

    bool hasSeenRelease = false;
};

QWidget* keyboardWindow()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup : QApplication::activeWindow();
}

QRect inPixels(const QRect& area)
{
    const qreal scale = qApp->devicePixelRatio();
    return {area.topLeft() * scale, area.size() * scale};
}

} // namespace

Visitor::Visitor(const QString& screenshotFolder, std::function<void()> tidy)
    : m_folder(screenshotFolder)
    , m_tidy(std::move(tidy))
{
    m_folder.mkpath(".");
    for (const QString& name : m_folder.entryList({"[0-9][0-9]-*.png"}))
        m_folder.remove(name);
}

QWidget* Visitor::awaitWindow(const char* what, const std::function<QWidget*()>& find)
{
    await(what, [&] {
        const QWidget* window = keyboardWindow();
        return window && window == find() && window->windowHandle()->isExposed();
    });
    return keyboardWindow();
}

bool Visitor::sees(const QString& text)
{
    return textsOf(keyboardWindow()).contains(text);
}

void Visitor::awaitText(const QString& text)
{
    await(qUtf8Printable("the text \"" + text + '"'), [&] { return sees(text); });
}

void Visitor::clickIcon(Qt::MouseButton button) const
{
    await("the icon in the panel", [this] { return !m_screen.dockedIcon().isNull(); });
    m_screen.click(m_screen.dockedIcon().center(), button);
}

void Visitor::clickTitled(const QString& name) const
{
    QAbstractButton* button = nullptr;
    await(qUtf8Printable("the button \"" + name + '"'), [&] {
        button = findButton(keyboardWindow(), name);
        return button && button->isEnabled();
    });

    // Some buttons act on the press, and are gone before the release.
    const QPointer<QAbstractButton> target = button;
    ReleaseWatcher watcher;
    button->installEventFilter(&watcher);
    m_screen.click(pointAt(button, button->rect().center()));
    await(qUtf8Printable("the click on \"" + name + '"'), [&] {
        return watcher.hasSeenRelease || !target || !target->isVisible()
               || target->window() != keyboardWindow();
    });
}

void Visitor::doubleClick(QWidget* widget, QPoint position) const
{
    m_screen.doubleClick(pointAt(widget, position));
}

void Visitor::closeWith(const QString& keys) const
{
    const QPointer<QWidget> window = awaitWindow("a window to close", keyboardWindow);
    press(keys);
    await(qUtf8Printable(keys + " to close the window"), [&] { return !window || window->isHidden(); });
}

void Visitor::photograph(const QString& name)
{
    m_tidy();
    m_screen.movePointer({0, m_screen.size().height() / 2});
    // Only the picture's looks depend on this: it lets a number roll and a banner grow to their end.
    QTest::qWait(350);
    QGuiApplication::sync();
    const QWidget* window = awaitWindow("a window to photograph", keyboardWindow);
    if (window->parentWidget())
        window = window->parentWidget()->window();
    save(m_screen.capture(inPixels({window->mapToGlobal(QPoint()), window->size()})), name);
    if (!window->screen()->availableGeometry().contains(window->frameGeometry()))
        throw Error("Not all of " + name + " is on the screen, clear of the panel");
    // The devices window is titled alike in every language.
    if (const QString title = window->windowTitle();
        !title.isEmpty() && title != "Kickout" && !isLocalized(title))
        throw Error("The title of " + name + " is not in the app language: " + title);
    if (const QStringList unnamed = unnamedControls(window); !unnamed.isEmpty())
        throw Error("Without a name in " + name + ": " + unnamed.join(", "));
    // A clickable label, or a check box that serves as a tab, is heard as something else than it is.
    if (const QStringList faults = accessibilityFaults(const_cast<QWidget*>(window)); !faults.isEmpty())
        throw Error("Presented wrongly to a screen reader in " + name + ": " + faults.join(", "));
    if (const QStringList clipped = clippedTexts(window); !clipped.isEmpty())
        throw Error("Cut short in " + name + ": \"" + clipped.join("\", \"") + '"');
}

void Visitor::photographScreen(const QString& name)
{
    QGuiApplication::sync();
    save(m_screen.screenshot(), name);
}

QPoint Visitor::pointAt(QWidget* widget, QPoint position) const
{
    // Where a new window lies is known only once the window manager has said so.
    const QPointer<QWidget> target = widget;
    QPoint onScreen;
    await("the pointer to arrive", [&] {
        if (!target)
            return false;
        const QPoint place = target->mapToGlobal(position);
        onScreen = inPixels({place, place}).topLeft();
        m_screen.movePointer(onScreen);
        QGuiApplication::sync();
        return target && target->mapToGlobal(position) == place && QApplication::widgetAt(place) == target;
    });
    return onScreen;
}

void Visitor::save(const QImage& image, const QString& name)
{
    const QString path =
        m_folder.filePath(QString("%1-%2.png").arg(++m_screenshotCount, 2, 10, QChar('0')).arg(name));
    if (!image.save(path))
        throw Error("Cannot write " + path);
}

} // namespace vantorel::test
