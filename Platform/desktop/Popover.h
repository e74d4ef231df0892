#pragma once

#include "Platform/system/Scheduler.h"
#include "Platform/system/Subject.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace vantorel {

/// A frameless, rounded, white window beside an anchor. It has the size that its content asks for, and closes
/// on Escape, on a click outside it and when it loses the focus.
class Popover : public QWidget {
public:
    using ContentFactory = std::function<QWidget*()>;

    /// The content is made at the first showing, and kept. A popover that opens from a control has that
    /// control (or any widget of its window) as `parent`: it closes with that window, and keeps it open.
    explicit Popover(ContentFactory makeContent, QWidget* parent = nullptr);

    /// Shows it, focused, below `anchor` (in screen coordinates), or wherever else the screen has room.
    /// With a null anchor it goes to the corner of the screen where a tray would be.
    void showAt(const QRect& anchor);
    void showAt(const QWidget* anchor);

    /// What a click on the anchor does: a popover that is open, or that this very click closed, stays closed;
    /// one without a parent that the first click of a double click opened stays open.
    void toggleAt(const QRect& anchor);

    /// Null before the first showing.
    QWidget* content() const { return m_content; }

    /// Sent each time it goes away, whatever the cause. A subscriber must not delete it on the spot.
    Subject<> closed;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Rim;

    void build();
    void place();
    void didOpen();
    void didClose();
    /// Because of a click elsewhere, or of the focus going away. Only where the pointer is at that click
    /// can the panel's report of the same click be told apart from the next one.
    void dismiss(bool isPointerWhereItHappened);
    bool isUnderCursor() const;
    bool isSecondOfDoubleClick() const;

    ContentFactory m_makeContent;
    QWidget* m_content = nullptr;
    Rim* m_rim = nullptr;
    QRect m_anchor;
    QPoint m_placed;
    bool m_hasAskedToMove = false;
    std::unique_ptr<QObject> m_focusMonitor;
    std::unique_ptr<QObject> m_clickMonitor;
    std::unique_ptr<QObject> m_desktopCover;
    QPoint m_dismissingClick;
    Duration m_dismissingClickEnd{};
    QPoint m_openingClick;
    Duration m_doubleClickEnd{};
};

} // namespace vantorel
