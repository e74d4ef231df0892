#include "Common/CommonConstants.h"
#include "Common/Device.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Platform/system/Defaults.h"
#include "Platform/system/Memory.h"
#include "QXLogin/SSOLogin.h"
#include "status/MqttManager.h"
#include "status/SessionManager.h"

namespace vantorel {
namespace {

using SessionManager::LoginData;

QString truthText(bool value)
{
    return value ? "true" : "false";
}

/// True for the echo of a change that our own extension made.
Task<bool> shouldIgnoreMessageFromCurrentDevice(std::optional<QString> clientKey,
                                                FileProviderProtocol* service)
{
    if (!clientKey)
        co_return false;
    const bool isLocalMatch = *clientKey == Device::clientKey();
    Logger::debug(LogCategory::push, "Host ID: " + Device::clientKey()
                                         + " - clientKey: " + clientKey->left(200)
                                         + " - local match: " + truthText(isLocalMatch));
    if (isLocalMatch || !service)
        co_return false;

    try {
        const bool isRemoteMatch = co_await service->isMessageFromCurrentDevice(*clientKey);
        Logger::debug(LogCategory::push, "remote matched: " + truthText(isRemoteMatch));
        co_return isRemoteMatch;
    } catch (const Error& error) {
        Logger::warn(LogCategory::push,
                     "The extension did not say whose message this is: " + describe(error));
        co_return false;
    }
}

struct KickoutReaction {
    const char* textKey;
    LoginData loginData;
};

KickoutReaction reactionTo(const std::optional<MqttMessageDetail>& detail)
{
    if (detail && !detail->kickoutReason)
        return {"alert_kickout_by_user", LoginData::remove};
    switch (detail ? *detail->kickoutReason : KickoutReason::other) {
    case KickoutReason::byUser: return {"alert_kickout_by_user", LoginData::keep};
    case KickoutReason::permissionChanged: return {"alert_kickout_change_permission", LoginData::remove};
    case KickoutReason::accountChanged: return {"alert_kickout_change_account", LoginData::remove};
    case KickoutReason::passwordChanged: return {"alert _CHANGE_PASSWORD", LoginData::keep};
    case KickoutReason::other: break;
    }
    return {"IDS_UNKNOWN_ERROR", LoginData::keep};
}

Task<> explainKickout(HostAppProtocol* host, QString textKey)
{
    co_await host->showAlert({
        .message = QString(),
        .information = localized(textKey, localized("IDS_DRIVE_NAME_KX")),
        .alertStyle = AlertStyle::informational,
        .primaryButtonText = localized("alert_confirm"),
    });
}

/// Not a member, because the logout destroys the manager.
void handleKickout(const SyncMessage& message, HostAppProtocol& host)
{
    const KickoutReaction reaction = reactionTo(message.detail);
    host.logoutSession();
    SessionManager::relogin(reaction.loginData, explainKickout(&host, reaction.textKey));
}

} // namespace

void MqttManager::handle(const ServerMessage& message, FileProviderProtocol* service, HostAppProtocol& host)
{
    Memory::releaseSoon();
    if (const auto* const notice = std::get_if<NoticeMessage>(&message)) {
        Logger::debug(LogCategory::push, "Notice: " + notice->description);
        return;
    }
    const auto* const syncMessage = std::get_if<SyncMessage>(&message);
    if (!syncMessage)
        return;
    if (m_droppedOnArrival > 0 && m_events.buffered() == 0) {
        Logger::warn(LogCategory::push, QString("The push messages that waited are handled; %1 were dropped")
                                            .arg(std::exchange(m_droppedOnArrival, 0)));
    }
    // A kick-out must get through whatever else arrives.
    if (syncMessage->action == MqttMessageActionType::kickout) {
        m_dispatches.launch(dispatch(*syncMessage, service, &host));
        return;
    }
    if (m_waitingMessages >= kMaxWaitingMessages) {
        if (m_droppedMessages++ == 0) {
            Logger::warn(
                LogCategory::push,
                QString("The extension is %1 push messages behind: more are dropped until it catches up")
                    .arg(kMaxWaitingMessages));
        }
        return;
    }
    m_dispatches.launch(dispatchInTurn(*syncMessage, service, &host));
}

Task<> MqttManager::dispatchInTurn(SyncMessage message, FileProviderProtocol* service, HostAppProtocol* host)
{
    ++m_waitingMessages;
    struct Done {
        MqttManager& manager;
        ~Done()
        {
            if (--manager.m_waitingMessages == 0 && manager.m_droppedMessages > 0) {
                Logger::warn(LogCategory::push,
                             QString("The extension has caught up; %1 push messages were dropped")
                                 .arg(std::exchange(manager.m_droppedMessages, 0)));
            }
        }
    } done{*this};
    co_await dispatch(std::move(message), service, host);
}

Task<> MqttManager::dispatch(SyncMessage message, FileProviderProtocol* service, HostAppProtocol* host)
{
    if (co_await shouldIgnoreMessageFromCurrentDevice(message.clientKey, service))
        co_return;
    Logger::debug(LogCategory::push, "Preparing to sync the message: " + message.description());

    switch (message.action) {
    case MqttMessageActionType::publicGroupUpdate:
        if (publicGroupUpdateBlock)
            publicGroupUpdateBlock(message);
        break;
    case MqttMessageActionType::kickout:
        if (!message.clientKey || message.clientKey == Device::clientKey())
            handleKickout(message, *host);
        break;
    case MqttMessageActionType::autoLogin: handleAutoLoginChange(message); break;
    default:
        m_handler.postNotificationByMessageAction(message);
        if (service)
            service->didReceive(message);
    }
}

void MqttManager::handleAutoLoginChange(const SyncMessage& message)
{
    const std::optional<QString> setting = message.detail ? message.detail->autologin : std::nullopt;
    if (setting != "on" && setting != "off")
        return;
    Defaults::shared().set(CommonConstants::isShowAutoLogin, setting == "on");
    if (setting == "off" && autoLoginDisabledBlock)
        autoLoginDisabledBlock();
}

VantorelType MqttManager::driveType(const SyncMessage& message)
{
    const QString userID = UserManager::getLoginUser().value_or(LoginInfo::User{}).userID;
    if (message.userId != userID && !message.targetUserIds)
        return VantorelType::unknown;
    const bool isShare = message.action == MqttMessageActionType::updateShareFolder
                         || message.action == MqttMessageActionType::removeShareFolder;
    return isShare ? VantorelType::sharedFolder : VantorelType::myDrive;
}

} // namespace vantorel
