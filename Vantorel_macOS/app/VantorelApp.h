#pragma once

#include "Common/ExtensionLink.h"
#include "Logger/LazyLogger.h"
#include "Networker/NetworkMonitor.h"
#include "Networker/models/User.h"
#include "Platform/desktop/StatusItem.h"
#include "Platform/desktop/SystemEvents.h"
#include "QXLogin/SSOLogin.h"
#include "downloads/DownloadViewModel.h"
#include "settings/SettingViewModel.h"
#include "status/AccessRestrictionManager.h"
#include "status/MqttManager.h"
#include "status/NotificationHandler.h"
#include "status/ReportManager.h"
#include "status/SyncViewModel.h"
#include "support/AppActions.h"
#include "support/Debouncer.h"
#include "tray/BannerViewModel.h"
#include "tray/NavigationViewModel.h"
#include "tray/PopoverMenuViewModel.h"

namespace vantorel {

class AppSettingsManager;
class VantorelAppDelegate;
class VantorelWindowManager;

/// The controller. It mostly puts calls to others in order; each of its concerns has a file of its own.
///
/// All that belongs to one login lives in a `Session`. Logout destroys it, which ends its tasks, timers and
/// subscriptions at once: nothing that was begun for one user can go on for the next.
class VantorelApp final : public AppActions,
                          public HostAppProtocol,
                          public LocalNotificationActionDelegate,
                          private NetworkMonitorDelegate,
                          private NotificationDataDelegate,
                          private SSOLoginDelegate {
public:
    VantorelApp(VantorelAppDelegate& delegate, AppSettingsManager& settingsManager,
                LocalNotificationService& notificationService);

    void start();
    void terminate();

    void userLogin();
    void pause();
    void resume();

    const std::optional<LoginInfo>& loginInfo() const { return m_loginInfo; }
    StatusItem& statusItem() { return m_statusItem; }

    /// From the service's yes to the end of the first sync request.
    bool isLoginInProgress() const { return !m_loginFlow.isIdle(); }

    // AppActions
    void sendBrannicScreenEventData(BrannicEventType event) override;
    void openNoticeDetailWindow(const NoticeItem& notice) override;
    void openSendLogWindow() override;
    void resetLoginData() override;
    void restartApp(std::optional<BrannicEventType> click) override;

    // HostAppProtocol
    void sendMottick(QString code) override;
    Task<bool> showAlert(AlertRequest request) override;
    Task<SuppressionAnswer> showAlertWithSuppression(AlertRequest request) override;
    void notifyPausedFiles(QStringList itemIds) override;
    void deliverSystemNotification(DriveEvent event) override;
    void folderUpdateNotification(QString folderName, SyncMessage message) override;
    void sendSyncReport(SyncInfo report) override;
    void deleteSyncReport(QString localId) override;
    void sendDownloadedFileReport(DownloadedFilesReport report) override;
    void sendDownloadedFileReportAsData(QString json) override;
    void sendConversionSummary(ConversionSummary summary) override;
    void shouldSubscribeTopics(QStringList topics, VantorelType driveType) override;
    void shouldUnsubscribeTopics(QStringList topics, VantorelType driveType) override;
    Task<bool> evaluateRestrictedMode() override;
    Task<bool> shouldContinueCurrentTask() override;
    Task<bool> checkAuthentication() override;
    Task<bool> isPausing() override;
    Task<bool> isObservingDownloadReport() override;
    Task<bool> getDeleteNotification() override;
    void logoutSession() override;

    // LocalNotificationActionDelegate
    void openInBrowser(const QUrl& url) override;
    void showPopover() override;

    SyncViewModel syncViewModel;
    NavigationViewModel navigationViewModel;
    SettingViewModel settingViewModel;
    PopoverMenuViewModel popoverMenuViewModel;
    BannerViewModel bannerViewModel;
    DownloadViewModel downloadViewModel;

private:
    struct Session {
        std::optional<UserResponse> user;
        std::unique_ptr<MqttManager> mqttManager;

        /// The sign-in met an IP restriction, and is to be finished when that lifts.
        bool isLoginUnfinished = false;
        bool isHeldByRestriction = false;
        /// The extension asked for the login while the service could not be reached.
        bool isReconnectOwed = false;
        bool isHandlingWake = false;

        int networkRetriedCount = 0;
        Timer networkTimer;

        int reconnectAttempts = 0;
        bool isReconnecting = false;
        Debouncer reauthorizeDebouncer;

        /// Runs while the summary of a conversion is awaited.
        Timer conversionTimeout;

        Subscription ipChanges;
        Subscription accessChanges;
        Subscription onboardingClosing;
        std::vector<Subscription> notificationObservers;
        std::unique_ptr<QObject> settingsObserver;
        TaskScope tasks;
    };

    // VantorelApp.cpp
    VantorelWindowManager& windows() const;
    void setupStatusItem();
    void updateStatusMenu(const QList<PopoverMenuEntry>& entries);
    void handleReportOutput(const ReportManager::ReportOutput& output);
    void applyAppStatus(const AppStatus& status);
    void updateStatusIcon(const AppStatus& status);
    void switchSettingsTo(const std::optional<LoginInfo>& login);
    void applyBasicSettings();
    Task<> quit(std::optional<BrannicEventType> event);

    // VantorelApp+Login.cpp
    void loginResult(const std::variant<LoginInfo, SSOLoginError>& result) override;
    Task<> handleLoginSuccess(LoginInfo login);
    /// After a restriction, what the sign-in already did for the user (onboarding, the "signed in"
    /// notification) is not done again.
    enum class LoginStage { signIn, afterRestriction };
    Task<> completeLogin(LoginInfo login, LoginStage stage = LoginStage::signIn);
    Task<> applyIPRestrictionIfNeeded(std::exception_ptr error, LazyLogger* log);
    void abandonLogin(const std::exception& error, LazyLogger& log);
    Task<bool> completeSessionSetup(bool ipRestricted, LazyLogger* log);
    Task<> performNetworkOperations(LoginStage stage);
    Task<> checkFirstLogin();
    Task<> checkNotificationPermission();
    void showOnboardingIfNeeded();
    void setupNotice();
    void updateAutoLoginVisibility();
    void setupAutoLogin();
    void setupAutoRun();

    // VantorelApp+Logout.cpp
    void sessionEnded() override;
    void tokenRefreshFail() override;
    void loginNotRemembered() override;
    void handleLoginFailure(const SSOLoginError& error);
    void userLogout();
    void logout(const LocalNotification& notification);
    void runLogout(const LocalNotification& notification);

    // VantorelApp+Extension.cpp
    /// Throws `DriveError` if nobody is signed in or the extension is not running.
    FileProviderProtocol& extension();
    /// Null in those cases.
    FileProviderProtocol* extensionIfReachable();
    bool isDriveAdministrator() const;
    Task<> connect();
    Task<> reconnectExtension();
    void updateCookie();
    void updateResourceLocation();
    void updateDriveVisibility();
    Task<> addNewDomainIfNeeded();
    void registerDomainIfNeeded();
    void removeAllCurrentDomains();
    Task<> resetDomains();
    Task<std::optional<qint64>> resourceLocation(QString itemId) override;
    Task<> showExtensionDisabledAlert();

    // VantorelApp+Sync.cpp
    void setPaused(bool isPaused);
    Task<> pauseSync();
    Task<> resumeSync();
    Task<> doSync(LazyLogger* log);
    Task<> resync();
    void resumeIfNeeded(AccessRestrictionState oldState);
    Task<> applyStorageSense(LazyLogger* log);
    void retryFailedItems();
    Task<> fetchUserQuota();
    void openDownloadManager();
    Task<> loadDownloadedFiles();
    Task<> convertItemsToOnline(QStringList itemIds);
    void deleteOldDriveIfRunning();

    // VantorelApp+Push.cpp
    void setMqttOnline(bool isOnline);
    std::unique_ptr<MqttManager> setupMqtt();
    Task<> connectMqtt();
    Task<> restorePushChannelIfNeeded();
    Task<> receiveMqttMessages(Stream<ServerMessage> messages);
    void processMqttError(const std::exception_ptr& error);
    Task<> showMqttConnectionAlert(QString information);
    void requestSubscribe();
    Task<> onReceivePublicGroupUpdate(SyncMessage message);
    void disableAutoLogin();

    // VantorelApp+Watchers.cpp
    void networkStatusChanged(NetworkStatus status) override;
    void startObservingIPChanges();
    void handleIPChange(const QString& address);
    void monitorNetworkStatus();
    void startObservingAccessRestriction();
    void handleAccessChange(const AccessRestrictionManager::Transition& change);
    Task<> restoreAccess(AccessRestrictionState oldState);
    void showCommonErrorWindow();
    Task<> recheckAccessRestriction();
    void switchAccount();
    Task<> reauthorize();

    // VantorelApp+Events.cpp
    void observeSystemEvents();
    void addNotificationObservers();
    void receiveNoti(const QString& name, const QString& object);
    Task<> handleOpenWebNotification(QString object);
    void languageChanged();
    void handleSystemWake();
    Task<> handleWakeFromSleep();
    void refreshCookieAndReconnect();

    // VantorelApp+Notification.cpp
    Task<> postDriveEvent(DriveEvent event);
    Task<> postFolderUpdate(QString folderName, QString itemId);

    // VantorelApp+Bindings.cpp
    void bindSyncViewModel();
    void bindPopoverMenuViewModel();
    void bindWindows();
    void handleSettingOutput(const SettingOutput::Any& output);
    void openContactUs();
    Task<> openFinder();
    void closeSettingsWindow();

    VantorelAppDelegate& m_delegate;
    AppSettingsManager& m_settingsManager;
    LocalNotificationService& m_notificationService;
    SSOLogin& m_ssoLogin = SSOLogin::shared();

    ReportManager m_reportManager{NetworkConfig::networkReachable};
    NotificationHandler m_notificationHandler;
    ExtensionClient m_extension{*this};
    StatusItem m_statusItem;
    Timer m_syncingAnimationTimer;
    std::optional<SystemEvents> m_systemEvents;

    std::optional<LoginInfo> m_loginInfo;
    bool m_paused = false;
    bool m_isMqttOnline = false;
    bool m_wasLaunchedOffline = false;
    bool m_isRunning = false;

    /// Never null: while nobody is signed in it is an empty one.
    std::unique_ptr<Session> m_session = std::make_unique<Session>();
    QObject m_subscriber;
    TaskScope m_loginFlow;
    TaskScope m_tasks;
};

} // namespace vantorel
