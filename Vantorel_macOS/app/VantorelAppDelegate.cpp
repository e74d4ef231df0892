#include "app/VantorelAppDelegate.h"

#include "Common/Localization.h"
#include "Networker/Networker.h"
#include "downloads/DownloadManagerView.h"
#include "settings/SendLogSettingPage.h"
#include "settings/SettingsView.h"
#include "status/KickoutSessionsView.h"
#include "tray/FailConflictView.h"

#include <QCoreApplication>

namespace vantorel {

VantorelAppDelegate::VantorelAppDelegate()
    : app(*this, settingsManager, notificationService)
{
    app.settingViewModel.noticeViewModel = &windowManager.noticeViewModel;
    notificationService.setDelegate(&app);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &m_subscriber, [this] { app.terminate(); });
}

VantorelAppDelegate::~VantorelAppDelegate()
{
    app.terminate();
    notificationService.setDelegate(nullptr);
}

void VantorelAppDelegate::handleReopen()
{
    // A signed-in user gets the tray. Anyone else is signed in, which renews a login that the sign-on layer
    // still holds. Offline there is nothing to sign in with, and a launch must still show something: there
    // may be no panel, and so no other way in; the network's return signs in by itself.
    const bool isSignedIn = app.syncViewModel.isLoggedIn.get() && app.loginInfo();
    if (isSignedIn || !NetworkConfig::networkReachable())
        showPopover();
    else
        app.userLogin();
}

void VantorelAppDelegate::showPopover()
{
    windowManager.popover->showAt(app.statusItem().anchor());
}

void VantorelAppDelegate::openSettingsWindow()
{
    openConfigurationWindow(std::nullopt);
}

void VantorelAppDelegate::openInformationWindow()
{
    openConfigurationWindow(SettingsCategory::information);
}

void VantorelAppDelegate::openConfigurationWindow(std::optional<SettingsCategory> category)
{
    SettingViewModel& viewModel = app.settingViewModel;
    viewModel.isLoggedIn.set(app.loginInfo().has_value());
    viewModel.current.set(
        category.value_or(viewModel.isUnlocked() ? SettingsCategory::basic : SettingsCategory::information));
    windowManager.settingsWindow.show({.title = localized("ID_TRAY_CONFIGURATION_PLUMWICK")}, [this] {
        return new SettingsView(settingsManager.settingsStorage(), app.settingViewModel, app);
    });
}

void VantorelAppDelegate::openSendLogWindow()
{
    WindowSlot& slot = windowManager.sendLogSettingWindow;
    slot.show({.title = localized("IDS_SEND_LOG"), .isMinimizable = true, .isResizable = true}, [&] {
        return new SendLogSettingPage(settingsManager.settingsStorage(), app.settingViewModel, app,
                                      [this] { windowManager.sendLogSettingWindow.close(); });
    });
    slot.window()->setMinimumSize(SendLogSettingPage::minimumWindowSize);
    slot.window()->setMaximumSize(SendLogSettingPage::maximumWindowSize);
}

void VantorelAppDelegate::openFailConflictWindow()
{
    windowManager.failConflictWindow.show({.title = localized("list_fail_crash_title")},
                                          [this] { return new FailConflictView(app.syncViewModel); });
}

void VantorelAppDelegate::openDownloadManager()
{
    windowManager.downloadManagerWindow.show(
        {.title = localized("ALERT_MANAGE_DOWINLOAD"), .size = DownloadManagerView::windowSize},
        [this] { return new DownloadManagerView(app.downloadViewModel, app); });
}

void VantorelAppDelegate::openKickout()
{
    if (app.loginInfo()) {
        // The devices window has one title in every language.
        windowManager.kickoutWindow.show({.title = "Kickout", .isMinimizable = true, .isResizable = true},
                                         [] { return new KickoutSessionsView(Networker::shared()); });
    }
}

} // namespace vantorel
