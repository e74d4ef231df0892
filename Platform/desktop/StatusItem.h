#pragma once

#include "Platform/desktop/StatusMenuEntry.h"
#include "Platform/system/Subject.h"

#include <QIcon>
#include <QRect>

#include <memory>
#include <optional>
#include <vector>

class QSystemTrayIcon;

namespace vantorel {

class StatusNotifierItem;

/// The icon in the panel. It appears as soon as there is a panel of either kind, StatusNotifier or XEmbed,
/// and comes back when the panel restarts.
class StatusItem : public QObject {
public:
    explicit StatusItem(const QIcon& icon = {});
    ~StatusItem() override;

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& text);

    /// Most StatusNotifier panels keep the right click to themselves, and draw this menu instead.
    void setMenu(std::vector<StatusMenuEntry> entries);

    /// Where the icon is, as far as the panel lets us know. Null if that is not known.
    QRect anchor() const;

    /// Each comes with the `anchor`.
    Subject<QRect> clicked;
    Subject<QRect> rightClicked;

private:
    void setEmbedded(bool isEmbedded);
    void click(Qt::MouseButton button, std::optional<QPoint> hint);

    std::unique_ptr<StatusNotifierItem> m_notifier;
    std::unique_ptr<QSystemTrayIcon> m_embedded;
    QIcon m_icon;
    QString m_toolTip;
    QRect m_lastClick;
};

} // namespace vantorel
