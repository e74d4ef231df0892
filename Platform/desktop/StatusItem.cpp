#include "Platform/desktop/StatusItem.h"

#include "Platform/desktop/EmbeddedIcon.h"
#include "Platform/desktop/Placement.h"
#include "Platform/desktop/StatusNotifierItem.h"
#include "Platform/desktop/X11.h"

#include <QCursor>
#include <QScreen>
#include <QSystemTrayIcon>

namespace vantorel {
namespace {

constexpr QSize kUsualIconSize(24, 24);

bool isOnPanel(QPoint position)
{
    const QScreen* screen = QGuiApplication::screenAt(position);
    return screen && Placement::isOnPanel(position, {screen->geometry(), screen->availableGeometry()});
}

} // namespace

StatusItem::StatusItem(const QIcon& icon)
    : m_notifier(std::make_unique<StatusNotifierItem>())
{
    setIcon(icon);
    setToolTip(QGuiApplication::applicationDisplayName());
    m_notifier->clicked.subscribe(this, [this](Qt::MouseButton button, QPoint hint) {
        // A panel may click the item before the watcher has told us that a panel shows it, and the stand-in
        // icon, not docked anywhere, would then be taken for where the click was.
        if (m_embedded)
            setHost(TrayHost::statusNotifier);
        click(button, hint);
    });
    m_notifier->hosted.subscribe(this, [this](TrayHost host) { setHost(host); });
    m_notifier->start();
}

StatusItem::~StatusItem() = default;

void StatusItem::setIcon(const QIcon& icon)
{
    if (icon.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = icon;
    m_notifier->setIcon(icon);
    if (m_inShellTray)
        m_inShellTray->setIcon(icon);
    if (m_embedded) {
        m_embedded->setIcon(icon);
        m_embedded->show();
    }
}

void StatusItem::setToolTip(const QString& text)
{
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    m_notifier->setToolTip(text);
    if (m_inShellTray)
        m_inShellTray->setToolTip(text);
    if (m_embedded)
        m_embedded->setToolTip(text);
}

void StatusItem::setMenu(std::vector<StatusMenuEntry> entries)
{
    m_notifier->menu.setEntries(std::move(entries));
}

QRect StatusItem::anchor() const
{
    return m_embedded ? m_embedded->geometry() : m_lastClick;
}

void StatusItem::setHost(TrayHost host)
{
    setEmbedded(host == TrayHost::none && X11::isInUse());
    if (host != TrayHost::shell) {
        m_inShellTray.reset();
        return;
    }
    if (m_inShellTray)
        return;
    m_inShellTray = std::make_unique<EmbeddedIcon>();
    m_inShellTray->setIcon(m_icon);
    m_inShellTray->setToolTip(m_toolTip);
    m_inShellTray->clicked.subscribe(this, [this](Qt::MouseButton button) { click(button, std::nullopt); });
    if (!m_inShellTray->dock())
        m_inShellTray.reset();
}

// Qt's icon is made only while no StatusNotifier panel is about. Otherwise it would speak that protocol too,
// with calls that block, and would not survive a restart of the panel.
void StatusItem::setEmbedded(bool isEmbedded)
{
    if (!isEmbedded)
        m_embedded.reset();
    if (!isEmbedded || m_embedded)
        return;

    m_embedded = std::make_unique<QSystemTrayIcon>(m_icon);
    m_embedded->setToolTip(m_toolTip);
    connect(m_embedded.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason how) {
                if (how == QSystemTrayIcon::Trigger || how == QSystemTrayIcon::DoubleClick)
                    click(Qt::LeftButton, std::nullopt);
                else if (how == QSystemTrayIcon::Context)
                    click(Qt::RightButton, std::nullopt);
            });
    m_embedded->setVisible(!m_icon.isNull());
}

void StatusItem::click(Qt::MouseButton button, std::optional<QPoint> hint)
{
    // Panels disagree on whether the position that they send is scaled, or even whether it is the screen's;
    // on a plain X server the cursor's is always right. Beside Wayland's panels it is stale, and only a
    // position that can be on a panel is taken. The popover goes to the tray's corner otherwise.
    m_lastClick = {};
    std::optional<QPoint> position;
    if (X11::isInUse() && !X11::isUnderWayland())
        position = QCursor::pos();
    else if (hint && isOnPanel(*hint))
        position = hint;
    if (position) {
        m_lastClick.setSize(kUsualIconSize);
        m_lastClick.moveCenter(*position);
    }
    (button == Qt::RightButton ? rightClicked : clicked).send(anchor());
}

} // namespace vantorel
