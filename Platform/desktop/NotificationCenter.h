#pragma once

#include "Platform/system/Task.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace vantorel {

/// Desktop notifications, sent in the application's name. Without a notification daemon they are dropped.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    NotificationCenter();

    /// Whether a daemon answers just now.
    static Task<bool> isAvailable();

    /// Both texts are plain text. `onClick` is never called after the centre is gone.
    void post(const QString& title, const QString& body, std::function<void()> onClick = {});

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);

private:
    struct Posted {
        uint id = 0;
        std::function<void()> onClick;
    };

    Task<> deliver(QString title, QString body, std::function<void()> onClick);
    Task<std::optional<QStringList>> daemonCapabilities();
    void remember(uint id, std::function<void()> onClick);

    std::deque<Posted> m_posted;
    /// Clicks on ids whose reply has not come yet: the bus may hand us the daemon's signal first.
    std::deque<uint> m_early;
    /// Of the daemon that answers now; none until it has answered.
    std::optional<QStringList> m_capabilities;
    int m_daemonChanges = 0;
    bool m_isAsking = false;
    std::vector<Deferred<std::optional<QStringList>>> m_awaitingCapabilities;
    TaskScope m_tasks;
};

} // namespace vantorel
