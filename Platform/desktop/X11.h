#pragma once

#include <QWidget>

#include <functional>
#include <memory>

/// What Qt does not offer on X11. On any other display these do what Qt can, or nothing.
namespace vantorel::X11 {

bool isInUse();

/// Has the application that is made next run on X11, also in a Wayland session (through its X server),
/// unless the user has named a platform. Wayland lets a program neither place its windows nor hear of
/// clicks outside them, and Qt would take it whenever its plugin is installed. The programs that the
/// application starts later still get the user's own choice.
class PlatformChoice {
public:
    PlatformChoice();
    PlatformChoice(const PlatformChoice&) = delete;
    PlatformChoice& operator=(const PlatformChoice&) = delete;
    /// Call once the application is made.
    ~PlatformChoice();

private:
    bool m_isChosen = false;
};

/// Whether the display is an X server within a Wayland session. Its pointer position is then stale as soon
/// as the pointer is over a window that is not X11's, a panel for one, and its clicks there go unseen.
bool isUnderWayland();

/// Whether a window can be translucent: on X11 only while a compositor runs, elsewhere always.
bool supportsTranslucency();

/// Takes the focus even from another program. The click that asks for one of our windows goes to the panel,
/// so the window manager would otherwise see a program that steals the focus unprovoked.
void activate(QWidget& window);

void setShownInTaskBar(QWidget& window, bool isShown);

/// Whether the screen has a tray of the older kind (XEmbed).
bool hasTray();

/// Calls `handler` whenever a tray of the older kind takes the screen, for as long as the result lives.
std::unique_ptr<QObject> monitorTrayArrival(std::function<void()> handler);

/// Asks the screen's tray of the older kind to take `icon` in; null if there is none. `docked` is called once
/// the tray has taken the window, for as long as the result lives. The tray resizes it to its icons' size.
std::unique_ptr<QObject> dockInTray(QWidget& icon, std::function<void()> docked);

/// Whether a mouse button is held down, wherever the pointer is: also while the window manager has taken it
/// to move or resize a window, which Qt does not hear of.
bool isPointerButtonDown();

/// Lays a clear window over the whole desktop and under every other window, for as long as the result lives;
/// null where it is not needed. GNOME under Wayland tells an X11 program nothing of a click on the bare
/// desktop, and moves no focus for it. Such a click then lands on this window, so that the X server sees it
/// and `monitorClicks` hears of it. The window takes no focus, and the click that it takes goes nowhere else.
std::unique_ptr<QObject> coverDesktop();

/// Calls `handler` whenever a mouse button goes down anywhere, for as long as the result lives. This is no
/// grab: the click reaches its window, and the screen can still be locked. The handler must not drop the
/// result.
std::unique_ptr<QObject> monitorClicks(std::function<void()> handler);

/// Likewise whenever `window` loses the focus from now on. Qt tells of that only after a delay, and so
/// confuses the end of one showing with the start of the next.
std::unique_ptr<QObject> monitorFocusLoss(const QWidget& window, std::function<void()> handler);

} // namespace vantorel::X11
