#include "Common/Device.h"
#include "Common/DriveError.h"
#include "Common/Localization.h"
#include "Networker/Networker.h"
#include "app/VantorelApp.h"
#include "settings/AppSettingsManager.h"

namespace vantorel {

void VantorelApp::setMqttOnline(bool isOnline)
{
    if (std::exchange(m_isMqttOnline, isOnline) != isOnline)
        m_reportManager.input.send(ReportManager::MqttOnline{isOnline});
}

std::unique_ptr<MqttManager> VantorelApp::setupMqtt()
{
    auto manager = std::make_unique<MqttManager>(m_notificationHandler);
    manager->connectionHandler = [this] { requestSubscribe(); };
    manager->publicGroupUpdateBlock = [this](const SyncMessage& message) {
        m_session->tasks.launch(onReceivePublicGroupUpdate(message));
    };
    manager->autoLoginDisabledBlock = [this] { disableAutoLogin(); };
    return manager;
}

Task<> VantorelApp::connectMqtt()
{
    try {
        if (m_settingsManager.settingsStorage().get().basicSettings.disableDuplicateLogin)
            co_await Networker::shared().kickoutClient(std::nullopt, Device::clientKey());
        if (!m_session->mqttManager)
            m_session->mqttManager = setupMqtt();
        // Messages are taken from here on: a kick-out must be heard even if the extension is in trouble.
        m_session->tasks.launch(receiveMqttMessages(m_session->mqttManager->connectToStream(*m_loginInfo)));
        co_await connect();
    } catch (const Error&) {
        processMqttError(std::current_exception());
    }
}

/// There is no channel if a restriction refused the request that ends the user's other sessions.
Task<> VantorelApp::restorePushChannelIfNeeded()
{
    if (!m_session->mqttManager && !isLoginInProgress())
        co_await connectMqtt();
}

Task<> VantorelApp::receiveMqttMessages(Stream<ServerMessage> messages)
{
    try {
        while (const auto message = co_await messages.next()) {
            FileProviderProtocol* service = nullptr;
            try {
                service = &extension();
            } catch (const DriveError&) {
                processMqttError(std::current_exception());
            }
            m_session->mqttManager->handle(*message, service, *this);
        }
    } catch (const Error&) {
        processMqttError(std::current_exception());
    }
}

void VantorelApp::processMqttError(const std::exception_ptr& error)
{
    if (!m_ssoLogin.isLoggedIn())
        return;
    try {
        std::rethrow_exception(error);
    } catch (const MqttError& cause) {
        if (cause.kind == MqttError::Kind::alreadyConnected)
            return Logger::debug(LogCategory::push,
                                 "MQTT already connected to " + cause.host + " for " + cause.user);
        // A login that cannot name itself is no failure to connect: it is a fault of ours.
        if (cause.kind == MqttError::Kind::parameterIncorrect)
            return Logger::error(LogCategory::push, "Unhandled exception in mqttLogin: " + describe(cause));
        Logger::error(LogCategory::push,
                      "mqtt login error: try mqtt connect failed: " + describe(cause) + ')');
        if (cause.kind == MqttError::Kind::maxRetriesExceeded)
            m_session->tasks.launch(showMqttConnectionAlert(localized("alert_no_connection_info")));
        // Signing in again does not mend this, so the user is told whom to ask.
        if (cause.kind == MqttError::Kind::certificateRefused)
            m_session->tasks.launch(showMqttConnectionAlert(localized("alert_push_untrusted")));
    } catch (const Error& cause) {
        const auto* driveError = dynamic_cast<const DriveError*>(&cause);
        Logger::error(LogCategory::push,
                      driveError && driveError->isUnreachable()
                          ? "Failed to establish connection to File Provider with: " + describe(cause) + ')'
                          : "Unhandled exception in mqttLogin: " + describe(cause));
    }
}

Task<> VantorelApp::showMqttConnectionAlert(QString information)
{
    setMqttOnline(false);
    co_await sleepFor(500ms);
    co_await showAlert({.information = information, .primaryButtonText = localized("bt_confirm")});
    logout(LocalNotification::unconnectedNetwork());
}

void VantorelApp::requestSubscribe()
{
    if (FileProviderProtocol* service = extensionIfReachable())
        service->requestSubscribe();
}

void VantorelApp::shouldSubscribeTopics(QStringList topics, VantorelType driveType)
{
    if (m_session->mqttManager)
        m_session->mqttManager->subscribe(topics, driveType);
}

void VantorelApp::shouldUnsubscribeTopics(QStringList topics, VantorelType)
{
    if (m_session->mqttManager)
        m_session->mqttManager->unsubscribe(topics);
}

Task<> VantorelApp::onReceivePublicGroupUpdate(SyncMessage message)
{
    LazyLogger log(LogCategory::push, "PublicGroupUpdate Notice - " + message.description());
    if (!message.targetUserIds)
        co_return log.info("No target");
    const QString targets = QString::fromUtf8(toJson(*message.targetUserIds));
    log.info("Target: " + targets);
    try {
        co_await extension().markCollaborativeDrivesRootDirty(*message.targetUserIds);
        log.info("[MQTT] Public Group Update - marked collaborativeDrivesRoot isDirty (targets: " + targets
                 + ')');
    } catch (const Error& error) {
        log.error(describe(error));
    }
}

void VantorelApp::disableAutoLogin()
{
    // Even if the setting cannot be saved, the login must not stay behind.
    m_ssoLogin.setKeepLogin(false);
    std::ignore = m_settingsManager.settingsStorage().update(
        [](SettingsData& settings) { settings.basicSettings.autoLogin = false; });
}

} // namespace vantorel
