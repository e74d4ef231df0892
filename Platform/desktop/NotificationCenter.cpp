#include "Platform/desktop/NotificationCenter.h"

#include "Platform/desktop/AppIcon.h"
#include "Platform/desktop/Bus.h"

#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

#include <algorithm>

namespace vantorel {
namespace {

constexpr auto kClick = "default";
constexpr uint kReplacesNothing = 0;
constexpr int kUsualTimeOut = -1;

/// Some daemons keep notifications in a history, so there is no telling when one can no longer be clicked.
constexpr std::size_t kMostClickable = 200;

BusObject server()
{
    return {"org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications"};
}

Task<std::optional<QStringList>> capabilities()
{
    try {
        co_return argument<QStringList>(co_await server().call("GetCapabilities"));
    } catch (const BusError& error) {
        qWarning("No notifications can be shown: %s", error.what());
        co_return std::nullopt;
    }
}

} // namespace

NotificationCenter::NotificationCenter()
{
    server().connect("ActionInvoked", this, SLOT(actionInvoked(uint, QString)));

    // A new daemon counts from the start again, and gives our ids to the notifications of others.
    const auto* watcher = new QDBusServiceWatcher(server().service, QDBusConnection::sessionBus(),
                                                  QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        m_posted.clear();
        m_early.clear();
        m_capabilities.reset();
        ++m_daemonChanges;
    });
}

Task<bool> NotificationCenter::isAvailable()
{
    co_return (co_await capabilities()).has_value();
}

void NotificationCenter::post(const QString& title, const QString& body, std::function<void()> onClick)
{
    m_tasks.launch(deliver(title, body, std::move(onClick)));
}

Task<> NotificationCenter::deliver(QString title, QString body, std::function<void()> onClick)
{
    const auto offered = co_await daemonCapabilities();
    if (!offered)
        co_return;

    const QString id = QGuiApplication::desktopFileName();
    // A file, where there is one, because the icon theme has our icon only once the package is installed.
    const QString iconFile = appIconFile();
    const QString icon = iconFile.isEmpty() ? id : iconFile;
    const QDBusMessage request = server().message(
        "Notify",
        {QGuiApplication::applicationDisplayName(), kReplacesNothing, icon, title,
         offered->contains("body-markup") ? body.toHtmlEscaped() : body,
         onClick ? QStringList{kClick, ""} : QStringList(),
         QVariantMap{{"desktop-entry", id}, {"image-path", icon}, {"sound-name", "message-new-instant"}},
         kUsualTimeOut});

    // Not awaited: the id has to be on record before a click that follows hard on the reply.
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(request), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, onClick] {
        pending->deleteLater();
        if (pending->isError())
            qWarning("A notification was not shown: %s", qUtf8Printable(pending->error().message()));
        else if (onClick)
            remember(argument<uint>(pending->reply()), onClick);
    });
}

Task<std::optional<QStringList>> NotificationCenter::daemonCapabilities()
{
    // They are the daemon's own, so they are asked once for each daemon, and again only when it is
    // replaced; an answer that a replaced daemon gave is not kept.
    if (m_capabilities)
        co_return m_capabilities;
    // Those posted in a burst before the first answer wait for that answer instead of asking each.
    if (m_isAsking) {
        const Deferred<std::optional<QStringList>> answer = m_awaitingCapabilities.emplace_back();
        co_return co_await answer;
    }
    m_isAsking = true;
    const int daemonChanges = m_daemonChanges;
    const auto offered = co_await capabilities();
    m_isAsking = false;
    if (daemonChanges == m_daemonChanges)
        m_capabilities = offered;
    for (const auto& waiting : std::exchange(m_awaitingCapabilities, {}))
        waiting.resolve(offered);
    co_return offered;
}

void NotificationCenter::remember(uint id, std::function<void()> onClick)
{
    if (const auto early = std::ranges::find(m_early, id); early != m_early.end()) {
        m_early.erase(early);
        onClick();
        return;
    }
    m_posted.push_back({id, std::move(onClick)});
    if (m_posted.size() > kMostClickable)
        m_posted.pop_front();
}

void NotificationCenter::actionInvoked(uint id, const QString& action)
{
    if (action != kClick)
        return;
    const auto posted = std::ranges::find(m_posted, id, &Posted::id);
    if (posted == m_posted.end()) {
        m_early.push_back(id);
        if (m_early.size() > kMostClickable)
            m_early.pop_front();
        return;
    }
    const auto onClick = std::move(posted->onClick);
    m_posted.erase(posted);
    onClick();
}

} // namespace vantorel
