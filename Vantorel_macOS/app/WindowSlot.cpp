#include "app/WindowSlot.h"

namespace vantorel {

WindowSlot::~WindowSlot()
{
    m_closing = {};
    delete m_window;
}

void WindowSlot::show(const WindowOptions& options, const std::function<QWidget*()>& makeContent)
{
    if (!m_window) {
        m_window = new Window(options, makeContent());
        // Closing only hides a kept window.
        if (m_onClose == OnClose::discard)
            m_closing = m_window->closed.subscribe([this] {
                m_closing = {};
                std::exchange(m_window, nullptr)->deleteLater();
                closed.send();
            });
    }
    m_window->bringToFront();
}

void WindowSlot::close()
{
    if (m_window)
        m_window->close();
}

} // namespace vantorel
