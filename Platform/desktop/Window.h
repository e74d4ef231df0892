#pragma once

#include "Platform/system/Subject.h"

#include <QWidget>

namespace vantorel {

struct WindowOptions {
    QString title;
    /// The content gets more than this if it cannot do with less. Without a size, it gets what it prefers.
    QSize size;
    /// Only the user is refused: `close()` and quitting always work.
    bool isClosable = true;
    bool isMinimizable = false;
    /// A window that is not resizable follows its content when that changes its size.
    bool isResizable = false;
};

/// An ordinary window: titled, white whatever the desktop's theme, and centred when it first appears.
/// Escape does what its close button does.
class Window : public QWidget {
public:
    /// Takes `content` over.
    Window(const WindowOptions& options, QWidget* content);

    /// Whether the task bar lists our windows, those that are open included. At first it does.
    static void setShownInTaskBar(bool isShown);

    void setVisible(bool isVisible) override;

    /// Shows the window, or restores it, above those of other programs, and gives it the focus.
    void bringToFront();

    QWidget* content() const { return m_content; }

    /// Sent from within the closing, so a subscriber disposes of the window with `deleteLater`.
    Subject<> closed;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSize fittingSize() const;
    void fitContent();
    /// With the frame, as far as it is known.
    void centreIn(const QRect& area);

    WindowOptions m_options;
    QWidget* m_content;
    bool m_isAwaitingFrame = false;
};

} // namespace vantorel
