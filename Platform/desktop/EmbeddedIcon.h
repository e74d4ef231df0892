#pragma once

#include "Platform/system/Subject.h"

#include <QIcon>
#include <QWidget>

#include <memory>

namespace vantorel {

/// An icon in a tray of the older kind (XEmbed), for a host that draws StatusNotifier items but keeps their
/// primary click to itself, which is what GNOME Shell does. Its tray is always composited, so the icon has a
/// translucent background and needs nothing of the tray's own.
class EmbeddedIcon : public QWidget {
public:
    EmbeddedIcon();

    /// Answers whether there is a tray to take it.
    bool dock();
    void setIcon(const QIcon& icon);

    Subject<Qt::MouseButton> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    std::unique_ptr<QObject> m_docking;
};

} // namespace vantorel
