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

class EmbeddedIcon;
class StatusNotifierItem;
enum class TrayHost;

/// The icon in the panel. It appears as soon as there is a panel of either kind, StatusNotifier or XEmbed,
/// and comes back when the panel restarts. A primary click is always the popover's, also where the panel
/// would rather open the menu.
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
    void setHost(TrayHost host);
    void setEmbedded(bool isEmbedded);
    void click(Qt::MouseButton button, std::optional<QPoint> hint);

    std::unique_ptr<StatusNotifierItem> m_notifier;
    std::unique_ptr<QSystemTrayIcon> m_embedded;
    std::unique_ptr<EmbeddedIcon> m_inShellTray;
    QIcon m_icon;
    QString m_toolTip;
    QRect m_lastClick;
};

} // namespace vantorel
