#include "Common/CommonConstants.h"
#include "Common/DriveWebLink.h"
#include "Common/Localization.h"
#include "Platform/desktop/Workspace.h"
#include "Platform/system/Overloaded.h"
#include "app/EventLog.h"
#include "app/VantorelAppDelegate.h"

namespace vantorel {
namespace {

using Event = BrannicEventType;
using WebPage = NavigationViewModel::WebPage;

struct Binding {
    Subject<>& publisher;
    std::function<void()> action;
    /// Counted before the action, where the view does not count the click itself.
    std::optional<Event> click;
};

void bind(const QObject* subscriber, AppActions& app, const std::vector<Binding>& bindings)
{
    for (const Binding& binding : bindings) {
        binding.publisher.subscribe(subscriber, [&app, binding] {
            if (binding.click)
                app.sendBrannicScreenEventData(*binding.click);
            binding.action();
        });
    }
}

std::function<void()> traced(const char* line, std::function<void()> action)
{
    return [line, action = std::move(action)] {
        Logger::debug(LogCategory::general, QString("[PAUSE_TRACE] ") + line);
        action();
    };
}

void openHelp()
{
    Workspace::openWebAddress(
        QUrl(DriveWebLink::help(CommonConstants::Phase::prefix("alpha-", "stage-"), appLanguage())));
}

} // namespace

void VantorelApp::bindSyncViewModel()
{
    SyncViewModel& tray = syncViewModel;
    // The tray shows the restriction itself; the bottom bar's refused buttons only leave a trace.
    const auto traceRestriction = [] {
        Logger::info(LogCategory::general, "IP restriction triggered from main UI");
    };
    bind(&m_subscriber, *this,
         {
             {tray.ipErrorPublisher, traceRestriction},
             {tray.login, [this] { userLogin(); }},
             {tray.logout, [this] { userLogout(); }},
             {tray.openFailConflict, [this] { m_delegate.openFailConflictWindow(); }},
             {tray.openFinder, [this] { m_session->tasks.launch(openFinder()); }},
             {tray.openWeb, [this] { navigationViewModel.openWebPage(WebPage::home, m_loginInfo); }},
             {tray.openTrash, [this] { navigationViewModel.openWebPage(WebPage::trash, m_loginInfo); }},
             {tray.openSettings, [this] { m_delegate.openSettingsWindow(); }},
             {tray.restartSync, [this] { m_session->tasks.launch(resync()); }, Event::menuRestartSync},
             {tray.resumeSync,
              traced("SyncViewModel.resumeSync triggered - calling resume()", [this] { resume(); })},
             {tray.cancelSync,
              traced("SyncViewModel.cancelSync triggered - calling pause()", [this] { pause(); })},
             {tray.openPersonalInfo, [this] { navigationViewModel.openPersonalInfo(m_loginInfo); }},
             {tray.retry, [this] { retryFailedItems(); }},
             {tray.deleteAllFailedItems,
              [this] { m_reportManager.syncInput.send(ReportManager::DeleteAllFailedReports{}); }},
             {tray.deleteAllConflictedItems,
              [this] { m_reportManager.syncInput.send(ReportManager::DeleteAllConflictedReports{}); }},
         });
    tray.deleteFailedItem.subscribe(&m_subscriber,
                                    [this](const QString& localId) { deleteSyncReport(localId); });
    tray.trackBrannicEvent = [this](Event event) { sendBrannicScreenEventData(event); };
}

void VantorelApp::bindPopoverMenuViewModel()
{
    PopoverMenuViewModel& menu = popoverMenuViewModel;
    bind(&m_subscriber, *this,
         {
             {menu.settingPublisher, [this] { m_delegate.openSettingsWindow(); }, Event::menuSettings},
             {menu.pausePublisher,
              traced("PopoverMenu.pausePublisher triggered - calling pause()", [this] { pause(); }),
              Event::menuPauseSync},
             {menu.resumePublisher,
              traced("PopoverMenu.resumePublisher triggered - calling resume()", [this] { resume(); }),
              Event::menuRestartSync},
             {menu.showDownloadedFileListPublisher, [this] { openDownloadManager(); }},
             {menu.logoutPublisher, [this] { userLogout(); }, Event::logout},
             {menu.loginPublisher, [this] { userLogin(); }, Event::menuLogin},
             {menu.quitPublisher, [this] { m_tasks.launch(quit(Event::quit)); }},
             {menu.versionPublisher, [this] { m_delegate.openInformationWindow(); }, Event::version},
             {menu.noticePublisher, [this] { windows().openNoticeListWindow(); }, Event::known},
             {menu.ipErrorPublisher,
              [this] {
                  if (AccessRestrictionManager::shared().isIPRestricted())
                      showCommonErrorWindow();
              }},
             {menu.helpPublisher, openHelp, Event::help},
         });
}

void VantorelApp::bindWindows()
{
    settingViewModel.output.subscribe(&m_subscriber,
                                      std::bind_front(&VantorelApp::handleSettingOutput, this));
    downloadViewModel.convertItemsPublisher.subscribe(&m_subscriber, [this](const QStringList& itemIds) {
        m_session->tasks.launch(convertItemsToOnline(itemIds));
    });
    windows().downloadManagerWindow.closed.subscribe(&m_subscriber, [this] {
        downloadViewModel.clear();
        m_reportManager.syncInput.send(ReportManager::ForgetDownloadReport{});
    });
    windows().noticeViewModel.updateDidInstall.subscribe(&m_subscriber, [this] { restartApp(std::nullopt); });
}

void VantorelApp::handleSettingOutput(const SettingOutput::Any& output)
{
    match(
        output, [this](const SettingOutput::OpenDownloadManager&) { openDownloadManager(); },
        [this](const SettingOutput::InformationPageDidAppear&) { m_session->tasks.launch(fetchUserQuota()); },
        [this](const SettingOutput::OpenMyDriveInfo&) {
            navigationViewModel.openWebPage(WebPage::mySettings, m_loginInfo);
        },
        [this](const SettingOutput::OpenContactUs&) { openContactUs(); },
        [](const auto& /* The session results are for the window itself. */) {});
}

void VantorelApp::openContactUs()
{
    Workspace::openWebAddress(QUrl(DriveWebLink::contactUs(isDriveAdministrator(), appLanguage())));
}

Task<> VantorelApp::openFinder()
{
    if (!m_loginInfo || extensionIfReachable()) {
        updateDriveVisibility();
        navigationViewModel.openFinder(m_loginInfo);
    } else if (co_await showAlert({.message = localized("IDS_DRIVE_NAME_KX"),
                                   .information = localized("alert_systemconfig_setting_sub_kx"),
                                   .primaryButtonText = localized("alert_confirm"),
                                   .secondaryButtonText = localized("IDS_BTN_TEXT_CLOSE")})) {
        Workspace::openWebAddress(QUrl(DriveWebLink::extensionGuide()));
    }
}

void VantorelApp::sendBrannicScreenEventData(BrannicEventType event)
{
    m_tasks.launch(EventLog::send(event));
}

void VantorelApp::openNoticeDetailWindow(const NoticeItem& notice)
{
    windows().openNoticeDetailWindow(notice);
}

void VantorelApp::closeSettingsWindow()
{
    windows().settingsWindow.close();
}

void VantorelApp::openSendLogWindow()
{
    m_delegate.openSendLogWindow();
}

} // namespace vantorel
