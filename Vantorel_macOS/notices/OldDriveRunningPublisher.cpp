#include "notices/OldDriveRunningPublisher.h"

#include "Common/Localization.h"
#include "Platform/desktop/DesktopApplication.h"
#include "toolkit/VantorelAlert.h"

namespace vantorel {

OldDriveRunningPublisher& OldDriveRunningPublisher::shared()
{
    static OldDriveRunningPublisher publisher;
    return publisher;
}

OldDriveRunningPublisher::OldDriveRunningPublisher()
{
    m_tasks.launch(checkOldDriveRunning());
}

Task<> OldDriveRunningPublisher::checkOldDriveRunning()
{
    if (co_await DesktopApplication(identifier).isRunning())
        state.set(OldDriveRunning::running);
}

void OldDriveRunningPublisher::confirmOldDriveRemoval()
{
    VantorelAlert::show(localized("IDS_DRIVE_NAME_KX"), localized("alert_old_exp_delete"),
                        VantorelAlert::Style::warning,
                        {{.title = localized("alert_confirm"),
                          .action = [this] { m_tasks.launch(removeOldDrive()); },
                          .isDestructive = true},
                         {.title = localized("alert_cancel")}});
}

Task<> OldDriveRunningPublisher::removeOldDrive()
{
    const DesktopApplication oldDrive(identifier);
    const bool didQuit = co_await oldDrive.quit();
    const bool isUninstalled = co_await oldDrive.moveLaunchersToTrash();
    if (didQuit)
        state.set(OldDriveRunning::noRunning);

    const QString title = localized("IDS_DRIVE_NAME_KX");
    if (didQuit && isUninstalled)
        VantorelAlert::show(title, localized("old_exp_delete_success_kx"),
                            VantorelAlert::Style::informational);
    else
        VantorelAlert::show(title, localized("old_exp_delete_fail"), VantorelAlert::Style::warning);
}

} // namespace vantorel
