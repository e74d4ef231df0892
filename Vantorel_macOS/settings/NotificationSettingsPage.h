#pragma once

#include "settings/SettingsStorage.h"
#include "support/AppActions.h"

#include <QWidget>

namespace vantorel {

class NotificationSettingsPage : public QWidget {
    Q_OBJECT
public:
    NotificationSettingsPage(const SettingsStorage& storage, AppActions& app);
};

} // namespace vantorel
