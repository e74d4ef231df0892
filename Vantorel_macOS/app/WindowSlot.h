#pragma once

#include "Platform/desktop/Window.h"

#include <QPointer>

namespace vantorel {

/// The place of one screen's window. A closed window is deleted, so it holds nothing and shows nothing stale,
/// unless the screen is one that the user comes back to where they left it.
class WindowSlot {
public:
    enum class OnClose { discard, keep };

    explicit WindowSlot(OnClose onClose = OnClose::discard)
        : m_onClose(onClose)
    {}
    Q_DISABLE_COPY_MOVE(WindowSlot)
    ~WindowSlot();

    /// Makes the window if there is none, and brings it to the front.
    void show(const WindowOptions& options, const std::function<QWidget*()>& makeContent);
    void close();

    /// Null while there is none.
    Window* window() const { return m_window; }

    /// Sent once the slot is empty again, whoever closed the window. A kept window never leaves it.
    Subject<> closed;

private:
    OnClose m_onClose;
    QPointer<Window> m_window;
    Subscription m_closing;
};

} // namespace vantorel
