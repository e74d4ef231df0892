#pragma once

#include "Platform/system/Scheduler.h"
#include "toolkit/Layout.h"

namespace vantorel {

/// The white content of a window whose height follows what is shown, as far as the screen has room for it.
/// A window that the user may resize is given the content's height again at each change of it.
///
/// While the user moves the window or resizes it, a new height waits until they are done: a window that
/// jumps under the pointer is hard to put down where it was meant to go.
class DynamicHostingView : public Panel {
    Q_OBJECT
public:
    ~DynamicHostingView() override;

    /// Whether the user is moving the window or resizing it.
    bool isUserInteracting() const { return m_isUserInteracting; }

    QSize sizeHint() const override;
    /// Its height is the one it was given, not the one its texts would take at its width.
    bool hasHeightForWidth() const override { return false; }

protected:
    /// A subclass lays its content out to scroll.
    explicit DynamicHostingView(int width);

    void setContentHeight(int height);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    void userMovedOrResized();
    void endInteraction();
    void applyContentHeight();

    int m_contentHeight = 0;
    int m_height = 0;
    bool m_isUserInteracting = false;
    bool m_isHeightPending = false;
    QPointer<QWidget> m_window;
    Timer m_interactionEnd;
};

} // namespace vantorel
