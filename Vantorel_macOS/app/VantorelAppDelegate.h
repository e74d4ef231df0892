#pragma once

#include "app/VantorelApp.h"
#include "app/VantorelWindowManager.h"
#include "settings/AppSettingsManager.h"
#include "status/AppNotificationService.h"

namespace vantorel {

/// Owns the long-lived objects of the process, and opens the windows that show the controller's state.
class VantorelAppDelegate {
public:
    VantorelAppDelegate();
    ~VantorelAppDelegate();

    /// The user has launched the program while it was running.
    void handleReopen();

    void showPopover();
    void openSettingsWindow();
    void openInformationWindow();
    void openSendLogWindow();
    void openFailConflictWindow();
    void openDownloadManager();
    void openKickout();

    AppSettingsManager settingsManager;
    AppNotificationService notificationService;
    VantorelApp app;
    /// Declared last, so that the views go before the view models that they show.
    VantorelWindowManager windowManager;

private:
    void openConfigurationWindow(std::optional<SettingsCategory> category);

    QObject m_subscriber;
};

} // namespace vantorel
