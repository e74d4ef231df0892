#include "Platform/desktop/StatusNotifierItem.h"

#include "Platform/desktop/AppIcon.h"
#include "Platform/desktop/X11.h"
#include "Platform/system/Scheduler.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace vantorel {
namespace {

/// The shell makes its tray of the older kind only after it has begun to watch for items, when it starts or
/// its extension is turned on; an item that registered meanwhile would get the menu on a primary click for
/// as long as the shell runs. A shell that keeps no such tray has none after this long.
constexpr Duration kShellTrayDelay = 2s;

/// The sides that panels give an item's icon, and twice and three times those for a scaled screen. A host
/// scales the nearest that it is offered, which blurs an icon drawn for a smaller one.
constexpr std::array kIconSides{16, 22, 24, 32, 44, 48, 64, 66, 72, 96};

BusObject watcher()
{
    return {"org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher"};
}

bool isWatchedByTheShell()
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString owner = bus->serviceOwner(watcher().service);
    return !owner.isEmpty() && owner == bus->serviceOwner("org.gnome.Shell").value();
}

} // namespace

StatusNotifierItem::StatusNotifierItem()
{
    qDBusRegisterMetaType<IconPixmap>();
    qDBusRegisterMetaType<QList<IconPixmap>>();
    qDBusRegisterMetaType<ItemToolTip>();
    connectAnew();
}

StatusNotifierItem::~StatusNotifierItem()
{
    QDBusConnection::disconnectFromBus(m_connection);
}

// The item and its menu have a connection of their own: a list of items forgets an item when its name leaves
// the bus, and takes one under a new name as news, which it tells its hosts. A second registration under the
// same name is no news to it, and a host that missed the first would never hear of the item.
void StatusNotifierItem::connectAnew()
{
    static int connections = 0;
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
    m_connection = QString("status item %1").arg(++connections);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connection);
    bus.registerObject("/StatusNotifierItem", this, QDBusConnection::ExportScriptableContents);
    bus.registerObject(StatusMenu::kPath, &menu, QDBusConnection::ExportAllContents);
}

void StatusNotifierItem::start()
{
    const auto* owner = new QDBusServiceWatcher(watcher().service, QDBusConnection::sessionBus(),
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        // Whatever the search under way asked of the old list is moot.
        m_search.cancelAll();
        m_isRegistered = false;
        m_mustRegisterAgain = false;
        hostsChanged();
    });
    watcher().connect("StatusNotifierHostRegistered", this, SLOT(hostRegistered()));
    watcher().connect("StatusNotifierHostUnregistered", this, SLOT(hostsChanged()));
    hostsChanged();
}

QString StatusNotifierItem::iconThemePath()
{
    return appIconThemeFolder();
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    m_icon = icon;
    m_pixmaps.reset();
    Q_EMIT NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    Q_EMIT NewToolTip();
}

void StatusNotifierItem::hostsChanged()
{
    // A search is not cut short when a host comes or goes: one cancelled while its registration was under
    // way would never learn that it failed, and the icon would stay off the panel. It looks again instead.
    m_isStale = true;
    if (m_search.isIdle())
        m_search.launch(findHosts());
}

void StatusNotifierItem::hostRegistered()
{
    // A list that takes our item before its host listens to it may never show it to that host: a panel that
    // keeps both can register its host just after it took our item. The item registers again under a new
    // name, so that the list tells the host of it; one kept off the list for the shell's tray stays off.
    if (m_isRegistered)
        m_mustRegisterAgain = true;
    hostsChanged();
}

Task<> StatusNotifierItem::findHosts()
{
    while (std::exchange(m_isStale, false))
        co_await findHost();
}

Task<> StatusNotifierItem::findHost()
{
    try {
        if (!m_isRegistered && X11::isInUse() && isWatchedByTheShell()) {
            const Deferred<> arrived;
            const auto monitor = X11::monitorTrayArrival([arrived] { arrived.resolve(); });
            Timer limit;
            limit.start(kShellTrayDelay, [arrived] { arrived.resolve(); });
            // Asked after the monitor listens, so that a tray that came in between is not missed.
            if (!X11::hasTray()) {
                // An icon of another kind that waits for a tray would dock in it too, at the same moment.
                hosted.send(TrayHost::shell);
                co_await arrived;
            }
        }
        if (!m_isRegistered && X11::hasTray() && isWatchedByTheShell()) {
            hosted.send(TrayHost::shell);
            co_return;
        }
        const bool isRegistering = !std::exchange(m_isRegistered, true);
        const bool isRegisteringAgain = std::exchange(m_mustRegisterAgain, false) && !isRegistering;
        if (isRegisteringAgain)
            connectAnew();
        if (isRegistering || isRegisteringAgain)
            co_await watcher().call("RegisterStatusNotifierItem",
                                    {QDBusConnection(m_connection).baseService()});
        const bool isHosted = (co_await watcher().property("IsStatusNotifierHostRegistered")).toBool();
        hosted.send(isHosted ? TrayHost::statusNotifier : TrayHost::none);
    } catch (const BusError& error) {
        m_isRegistered = false;
        // A panel that is merely slow will still find our request, and one that has started since is
        // about to be announced.
        const bool hasJustStarted =
            error.type == QDBusError::ServiceUnknown
            && QDBusConnection::sessionBus().interface()->isServiceRegistered(watcher().service);
        if (error.type != QDBusError::Timeout && !hasJustStarted && !m_isStale)
            hosted.send(TrayHost::none);
    }
}

QList<IconPixmap> StatusNotifierItem::pixmaps() const
{
    // Drawn once for each icon, the first time that a host asks: artwork is drawn afresh at each side, and
    // an icon that has only smaller images is offered at its own sizes alone.
    if (m_pixmaps)
        return *m_pixmaps;
    m_pixmaps.emplace();
    for (const int side : kIconSides) {
        const QImage image = m_icon.pixmap({side, side}, 1.0).toImage().convertedTo(QImage::Format_ARGB32);
        const auto isOffered = [&](const IconPixmap& offered) {
            return offered.width == image.width() && offered.height == image.height();
        };
        if (image.isNull() || std::ranges::any_of(*m_pixmaps, isOffered))
            continue;
        QByteArray argb(image.sizeInBytes(), '\0');
        qToBigEndian<QRgb>(image.constBits(), image.width() * image.height(), argb.data());
        m_pixmaps->append({image.width(), image.height(), argb});
    }
    return *m_pixmaps;
}

} // namespace vantorel
