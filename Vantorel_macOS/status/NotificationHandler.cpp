#include "status/NotificationHandler.h"

#include "BusinessLogic/FileUtils.h"
#include "Common/CommonConstants.h"
#include "Logger/Logger.h"
#include "status/MqttManager.h"

namespace vantorel {
namespace {

std::optional<QString> fileName(const SyncMessage& message)
{
    return FileUtils::filename(message.paths.value_or(QStringList()).value(0));
}

} // namespace

NotificationHandler::NotificationHandler(const AppSettingsManager& settingsManager,
                                         LocalNotificationService& notificationService)
    : m_settingsManager(settingsManager)
    , m_notificationService(notificationService)
{}

void NotificationHandler::postNotificationByMessageAction(const SyncMessage& message)
{
    if (!message.detail || !message.detail->actionName)
        return;
    const NotificationSettingsData switches = m_settingsManager.settingsStorage().get().notificationSettings;
    const std::optional<LoginInfo>& login = m_settingsManager.loginInfo();
    if (!switches.notifyUpdate && !(login && login->userKey == message.ownerId))
        return;

    switch (*message.detail->actionName) {
    case DetailAction::invite:
        if (switches.notifyInvite && isInvited(message))
            m_tasks.launch(
                postWithLink(message, DriveWebLink::Kind::sharedWithMe, LocalNotification::sharedFolder));
        break;
    case DetailAction::unlock:
        if (switches.notifyLock && MqttManager::driveType(message) != VantorelType::myDrive)
            m_tasks.launch(postWithLink(message, DriveWebLink::Kind::item, LocalNotification::unlockFile));
        break;
    case DetailAction::changePermission:
        if (fileName(message))
            m_notificationService.post(LocalNotification::authChange());
        break;
    // A lock is not worth an interruption; that the file is free again is.
    case DetailAction::lock:
    case DetailAction::other: break;
    }
}

bool NotificationHandler::isInvited(const SyncMessage& message) const
{
    const std::optional<LoginInfo>& login = m_settingsManager.loginInfo();
    if (login && message.targetUserIds && message.targetUserIds->contains(login->userKey))
        return true;
    Logger::info(LogCategory::notification, (login ? "Current user not in shared folder targets with detail: "
                                                   : "No valid login info for shared folder with detail: ")
                                                + message.description());
    return false;
}

Task<> NotificationHandler::postWithLink(SyncMessage message, DriveWebLink::Kind linkKind, Builder build)
{
    const std::optional<QString> name = fileName(message);
    if (!message.itemIds || message.itemIds->isEmpty() || !name || !dataDelegate)
        co_return;
    const QString itemId = message.itemIds->constFirst();
    std::optional<qint64> location;
    if (m_awaitingLocation < kMostAwaitingLocation) {
        ++m_awaitingLocation;
        const struct Answered {
            int& awaiting;
            ~Answered() { --awaiting; }
        } answered{m_awaitingLocation};
        location = co_await dataDelegate->resourceLocation(itemId);
    }
    const QString prefix = CommonConstants::Phase::prefix("alpha-", "stage.");
    m_notificationService.post(
        build(*name, DriveWebLink::webLink(linkKind, prefix, itemId, location.value_or(0))));
}

} // namespace vantorel
