#include "app/VantorelApp.h"

#include "Common/Device.h"
#include "Common/Localization.h"
#include "Networker/Networker.h"
#include "Parlowe/NoticeManager.h"
#include "Platform/desktop/Accessibility.h"
#include "Platform/desktop/Workspace.h"
#include "Platform/system/Overloaded.h"
#include "app/EventLog.h"
#include "app/MainApp.h"
#include "app/VantorelAppDelegate.h"
#include "notices/NoticeViewModel.h"
#include "toolkit/Images.h"
#include "toolkit/TrayIcons.h"
#include "toolkit/VantorelAlert.h"
#include "tray/MainView.h"
#include "tray/PopoverMenuView.h"

#include <QApplication>

namespace vantorel {
namespace {

/// Has the first window that opens say `text` as it appears: the sign-in window, or the tray of a
/// remembered login.
class FirstWindowTeller : public QObject {
public:
    explicit FirstWindowTeller(QString text)
        : QObject(qApp)
        , m_text(std::move(text))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Show && window && window->isWindow()) {
            qApp->removeEventFilter(this);
            accessibility::announce(window, m_text);
            deleteLater();
        }
        return false;
    }

private:
    QString m_text;
};

} // namespace

VantorelApp::VantorelApp(VantorelAppDelegate& delegate, AppSettingsManager& settingsManager,
                         LocalNotificationService& notificationService)
    : m_delegate(delegate)
    , m_settingsManager(settingsManager)
    , m_notificationService(notificationService)
    , m_notificationHandler(settingsManager, notificationService)
{
    m_notificationHandler.dataDelegate = this;
    updateServerPhase(Networker::shared());
}

VantorelWindowManager& VantorelApp::windows() const
{
    return m_delegate.windowManager;
}

void VantorelApp::start()
{
    m_isRunning = true;
    // A page of a run that ended within two minutes of opening one still holds a code that signs in.
    Workspace::removeForwardingPages();
    // The program that was updated quit and this one started: to a screen reader it simply vanished.
    if (NoticeViewModel::takeUpdateInstalled())
        new FirstWindowTeller(localized("update_installed", Device::appVersion()));
    applyBasicSettings();
    setupStatusItem();
    bindSyncViewModel();
    bindPopoverMenuViewModel();
    bindWindows();
    observeSystemEvents();
    m_reportManager.output.subscribe(&m_subscriber, std::bind_front(&VantorelApp::handleReportOutput, this));
    Workspace::cannotOpenWebAddress().subscribe(&m_subscriber, [](const QString& reason) {
        Logger::error(LogCategory::webPage, "Cannot open a web page: " + reason);
        VantorelAlert::show(localized("IDS_DRIVE_NAME_KX"), localized("alert_web_page_open_fail"));
    });
    m_extension.disconnected.subscribe(&m_subscriber, [this] {
        if (m_loginInfo)
            m_reportManager.input.send(ReportManager::FileproviderDisconnected{});
    });

    if (!NetworkConfig::networkReachable()) {
        m_wasLaunchedOffline = true;
        m_reportManager.recalculateSyncStatus();
        NetworkMonitor::shared().delegate = this;
        NetworkMonitor::shared().startMonitoring();
    }
    // The icon comes first; a window takes longer.
    post(&m_subscriber, [this] {
        deleteOldDriveIfRunning();
        userLogin();
    });
}

void VantorelApp::terminate()
{
    if (!std::exchange(m_isRunning, false))
        return;
    Logger::info(LogCategory::general, "VantorelApp terminate");
    m_loginFlow.cancelAll();
    m_session = std::make_unique<Session>();
    m_tasks.cancelAll();
    m_syncingAnimationTimer.stop();
    m_ssoLogin.loginDelegate = nullptr;
    m_ssoLogin.trackLoginEvent = nullptr;
    m_ssoLogin.terminate();
    NetworkMonitor::shared().delegate = nullptr;
    AccessRestrictionManager::shared().reset();
    NoticeManager::shared().clientAppWillTerminate();
    Workspace::removeForwardingPages();
}

Task<> VantorelApp::quit(std::optional<BrannicEventType> event)
{
    // Neither a silent service nor a locked keyring may keep the user waiting.
    Timer limit;
    limit.start(2s, [] { QCoreApplication::exit(); });
    if (event)
        co_await EventLog::send(*event);
    co_await m_ssoLogin.flush();
    QCoreApplication::exit();
}

void VantorelApp::restartApp(std::optional<BrannicEventType> click)
{
    if (MainApp::startSuccessor())
        m_tasks.launch(quit(click));
    else if (click)
        sendBrannicScreenEventData(*click);
}

void VantorelApp::switchSettingsTo(const std::optional<LoginInfo>& login)
{
    m_settingsManager.updateLoginInfo(login);
    applyBasicSettings();
}

/// For a record that comes into use. A change to the one in use is applied by the page that makes it. The
/// stored recording switch is not applied: detailed lines are written only while the send-log window is
/// open, for a day at most.
void VantorelApp::applyBasicSettings()
{
    Window::setShownInTaskBar(!m_settingsManager.settingsStorage().get().basicSettings.hideIcon);
}

void VantorelApp::setupStatusItem()
{
    windows().popover = std::make_unique<Popover>(
        [this] { return new MainView(syncViewModel, popoverMenuViewModel, bannerViewModel, *this); });
    windows().menuPopover = std::make_unique<Popover>(
        [this] { return new PopoverMenuView(popoverMenuViewModel, [this] { windows().closePopovers(); }); });
    windows().popover->setAccessibleName(localized("IDS_DRIVE_NAME_KX"));
    windows().menuPopover->setAccessibleName(localized("tray_more"));

    // A browser that is already running may not get the focus, and the popover would stay on top of it.
    Workspace::handedOver().subscribe(&m_subscriber, [this] { windows().closePopovers(); });

    m_statusItem.setToolTip(localized("IDS_DRIVE_NAME_KX"));
    m_statusItem.clicked.subscribe(&m_subscriber,
                                   [this](const QRect& anchor) { windows().popover->toggleAt(anchor); });
    m_statusItem.rightClicked.subscribe(
        &m_subscriber, [this](const QRect& anchor) { windows().menuPopover->toggleAt(anchor); });
    popoverMenuViewModel.entries().observe(&m_subscriber,
                                           std::bind_front(&VantorelApp::updateStatusMenu, this));
    updateStatusIcon(syncViewModel.appStatus());
}

void VantorelApp::updateStatusMenu(const QList<PopoverMenuEntry>& entries)
{
    std::vector<StatusMenuEntry> menu;
    for (const PopoverMenuEntry& entry : entries) {
        if (entry.startsGroup)
            menu.emplace_back();
        menu.push_back({entry.text, [this, action = entry.action] { popoverMenuViewModel.handle(action); },
                        entry.isEnabled});
    }
    m_statusItem.setMenu(std::move(menu));
}

void VantorelApp::handleReportOutput(const ReportManager::ReportOutput& output)
{
    match(
        output,
        [this](const ReportManager::SyncReportsUpdate& update) {
            if (update.appStatus)
                applyAppStatus(*update.appStatus);
            syncViewModel.updateReports(update.reports, update.failedReports, update.conflictedReports);
        },
        [this](const ReportManager::DownloadedFilesReportOutput& downloaded) {
            if (windows().downloadManagerWindow.window())
                downloadViewModel.reload(downloaded.report);
        },
        [this](const ReportManager::LogoutOutput&) { syncViewModel.reset(); });
}

void VantorelApp::applyAppStatus(const AppStatus& status)
{
    popoverMenuViewModel.appStatus.set(status);
    syncViewModel.updateStatus(status);
    updateStatusIcon(status);
}

void VantorelApp::updateStatusIcon(const AppStatus& status)
{
    if (status.kind != AppStatus::Kind::syncing) {
        m_syncingAnimationTimer.stop();
        m_statusItem.setIcon(namedIcon(trayIconName(status)));
    } else if (!m_syncingAnimationTimer.isActive()) {
        // A sync that ends within half a second leaves the icon as it was.
        m_syncingAnimationTimer.repeat(500ms, [this, frame = std::make_shared<std::size_t>()] {
            m_statusItem.setIcon(
                namedIcon(trayProcessingIconNames.at((*frame)++ % trayProcessingIconNames.size())));
        });
    }
}

} // namespace vantorel
