#pragma once

#include "tests/support/ChildProcess.h"

#include <QImage>
#include <QRect>

#include <memory>

struct xcb_connection_t;

namespace vantorel::test {

/// Xvfb with openbox, which becomes the display of this process and its children until it goes, when the one
/// made before it is again. Make the first before the application object.
class VirtualScreen {
public:
    explicit VirtualScreen(QSize size = {1280, 900});
    Q_DISABLE_COPY_MOVE(VirtualScreen)
    ~VirtualScreen();

    /// The one made last.
    static VirtualScreen& current();

    /// Real input, which goes to whichever window is there or has the focus.
    void click(QPoint position, Qt::MouseButton button = Qt::LeftButton) const;
    void doubleClick(QPoint position) const;
    void movePointer(QPoint position) const;
    void press(const QString& keys) const; // "Escape", "alt+F4"
    void type(const QString& text) const;

    /// Returns once the window manager has handled all that reached it before, the input included.
    void awaitWindowManager() const;

    QSize size() const { return m_size; }
    QImage capture(const QRect& area) const;
    QImage screenshot() const { return capture({{}, m_size}); }
    QColor colorAt(QPoint position) const { return capture({position, QSize(1, 1)}).pixelColor(0, 0); }

    /// Where the icon of any process sits in a `Panel`. Null if there is none.
    QRect dockedIcon() const;

    /// The titles of the open windows of all processes, and that of the one with the keyboard.
    QStringList windowTitles() const;
    QString activeWindowTitle() const;
    /// Whether keys go to the window that the window manager calls active: it names a window as soon as it
    /// has asked for the focus, and keys typed before the focus has moved go elsewhere.
    bool isActiveWindowFocused() const;
    /// The window that the window manager calls active, or 0.
    quintptr activeWindow() const;

    /// Whether the window manager lists a state such as "_NET_WM_STATE_SKIP_TASKBAR" for a window.
    bool hasState(quintptr window, QByteArrayView state) const;
    quintptr focusedWindow() const;
    bool manages(quintptr window) const { return lists(m_root, "_NET_CLIENT_LIST", window); }

private:
    bool lists(quint32 window, QByteArrayView name, quint32 value) const;
    QByteArray property(quint32 window, QByteArrayView name) const;
    QStringList titlesIn(QByteArrayView windowList) const;
    QList<quint32> descendants(quint32 window) const;

    VirtualScreen* m_earlier;
    QByteArray m_earlierDisplay;
    QSize m_size;
    ChildProcess m_server;
    std::optional<ChildProcess> m_windowManager;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> m_connection;
    quint32 m_root = 0;
};

/// trayer, an XEmbed panel along the top of the screen with its icons at the left. Like the panels of
/// desktops, it keeps windows off the strip that it takes.
class Panel : public ChildProcess {
public:
    Panel();
};

} // namespace vantorel::test
