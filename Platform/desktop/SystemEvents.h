#pragma once

#include "Platform/system/Subject.h"

namespace vantorel {

/// What the system announces on its bus. Without one, nothing is ever sent.
class SystemEvents : public QObject {
    Q_OBJECT
public:
    SystemEvents();

    Subject<> didWake;
    Subject<> localeChanged;

private Q_SLOTS:
    void prepareForSleep(bool isGoingToSleep);
    void localeSettingsChanged(const QString& interface, const QVariantMap& changed,
                               const QStringList& invalidated);
};

} // namespace vantorel
