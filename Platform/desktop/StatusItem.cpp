#include "Platform/desktop/StatusItem.h"

#include "Platform/desktop/StatusNotifierItem.h"
#include "Platform/desktop/X11.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace vantorel {
namespace {

constexpr QSize kUsualIconSize(24, 24);

} // namespace

StatusItem::StatusItem(const QIcon& icon)
    : m_notifier(std::make_unique<StatusNotifierItem>())
{
    setIcon(icon);
    setToolTip(QGuiApplication::applicationDisplayName());
    m_notifier->clicked.subscribe(this, [this](Qt::MouseButton button) { click(button); });
    m_notifier->hosted.subscribe(this, [this](bool isHosted) { setEmbedded(!isHosted && X11::isInUse()); });
    m_notifier->start();
}

StatusItem::~StatusItem() = default;

void StatusItem::setIcon(const QIcon& icon)
{
    if (icon.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = icon;
    m_notifier->setIcon(icon);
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
                    click(Qt::LeftButton);
                else if (how == QSystemTrayIcon::Context)
                    click(Qt::RightButton);
            });
    m_embedded->setVisible(!m_icon.isNull());
}

void StatusItem::click(Qt::MouseButton button)
{
    // Panels disagree on whether the position that they send is scaled; the cursor's is always ours.
    // Wayland does not tell where the cursor is.
    if (X11::isInUse()) {
        m_lastClick.setSize(kUsualIconSize);
        m_lastClick.moveCenter(QCursor::pos());
    }
    (button == Qt::RightButton ? rightClicked : clicked).send(anchor());
}

} // namespace vantorel
