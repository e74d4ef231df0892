#pragma once

#include "Platform/system/Subject.h"

#include <QDBusMessage>

namespace vantorel {

/// Broadcasts between the processes of one instance, as signals on the user's bus. Other programs of the
/// user can listen, so a notification never carries a secret.
class DistributedNotifications : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& name, const QString& object)>;

    static DistributedNotifications& shared();

    /// Observers in this process hear of it at once, with or without a bus.
    void post(const QString& name, const QString& object);

    Subscription observe(Handler handler);

private Q_SLOTS:
    void receive(const QString& name, const QString& object, const QDBusMessage& message);

private:
    Subject<QString, QString> m_posted;
    bool m_isListening = false;
};

} // namespace vantorel
