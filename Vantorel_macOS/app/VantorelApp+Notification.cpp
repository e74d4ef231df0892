#include "Common/CommonConstants.h"
#include "Common/DriveWebLink.h"
#include "Common/Localization.h"
#include "Platform/desktop/Workspace.h"
#include "app/AppError.h"
#include "app/VantorelAppDelegate.h"

namespace vantorel {
namespace {

bool isWorthTelling(const DriveEvent& event)
{
    const bool isChange = event.action == DriveAction::add || event.action == DriveAction::remove;
    return event.action != DriveAction::other && !(isChange && event.isSilent == true);
}

/// The page that the notification opens, if it opens one.
std::optional<DriveWebLink::Kind> linkKind(const DriveEvent& event, const QString& userID)
{
    using enum DriveWebLink::Kind;
    if (event.action == DriveAction::shareProposal)
        return shareProposal;
    if (event.action == DriveAction::shareMessage || event.action == DriveAction::shareReply)
        return event.ownerId == userID ? sharedByMe : sharedWithMe;
    return std::nullopt;
}

QString title(const DriveEvent& event)
{
    namespace Noti = CommonConstants::Noti;
    const QString writer = event.wuserNickname.value_or("");
    const QString previousWriter = event.pwuserNickname.value_or("");
    const QString owner = event.ownerNickname.value_or(event.ownerId.value_or(""));
    const QString actor = event.wuserNickname.value_or(event.ownerNickname.value_or(previousWriter));
    switch (event.action) {
    case DriveAction::autoAccept:
        return localized(Noti::autoAccept, owner, event.shareName.value_or(event.itemName));
    case DriveAction::shareMessage: return localized(Noti::shareMessage, writer, event.itemName);
    case DriveAction::shareReply: return localized(Noti::shareReply, previousWriter, event.itemName, writer);
    case DriveAction::add:
        return localized(Noti::addFile, actor, event.itemName, event.folderName.value_or(""));
    case DriveAction::remove:
        return localized(event.itemType == "FOLDER" ? Noti::deleteFolder : Noti::deleteFile, actor,
                         event.itemName);
    case DriveAction::shareProposal:
    case DriveAction::other: break;
    }
    return {};
}

} // namespace

void VantorelApp::deliverSystemNotification(DriveEvent event)
{
    if (m_loginInfo && isWorthTelling(event))
        m_session->tasks.launch(postDriveEvent(std::move(event)));
}

Task<> VantorelApp::postDriveEvent(DriveEvent event)
{
    LazyLogger log(LogCategory::notification, "System notification - " + rawValue(event.action));
    std::optional<QString> link;
    if (const auto kind = linkKind(event, m_loginInfo->user.userID)) {
        std::optional<qint64> location;
        if (event.itemKey)
            location = co_await resourceLocation(*event.itemKey);
        if (!location)
            co_return log.error("Failed - "
                                + describe(AppError(event.itemKey ? AppError::Kind::invalidAction
                                                                  : AppError::Kind::invalidUrl)));
        link = DriveWebLink::webLink(*kind, CommonConstants::Phase::prefix("alpha-", "stage-"),
                                     *event.itemKey, *location);
    }
    if (co_await m_notificationService.request()) {
        m_notificationService.post(event.action == DriveAction::shareProposal
                                       ? LocalNotification::invitedFolder(event.itemName, *link)
                                       : LocalNotification::custom(title(event), link));
    }
}

void VantorelApp::folderUpdateNotification(QString folderName, SyncMessage message)
{
    if (m_settingsManager.settingsStorage().get().notificationSettings.notifyUpdate
        && MqttManager::driveType(message) != VantorelType::myDrive && message.itemIds
        && !message.itemIds->isEmpty())
        m_session->tasks.launch(postFolderUpdate(folderName, message.itemIds->first()));
}

Task<> VantorelApp::postFolderUpdate(QString folderName, QString itemId)
{
    FileProviderProtocol* service = extensionIfReachable();
    if (!service || co_await service->getDriveType(itemId) != VantorelType::sharedFolder)
        co_return;
    if (const auto location = co_await resourceLocation(itemId)) {
        const QString prefix = CommonConstants::Phase::prefix("alpha-", "stage.");
        m_notificationService.post(LocalNotification::updateSync(
            folderName, DriveWebLink::webLink(DriveWebLink::Kind::item, prefix, itemId, *location)));
    }
}

void VantorelApp::openInBrowser(const QUrl& url)
{
    if (m_loginInfo)
        navigationViewModel.openWithTransferCode(url, *m_loginInfo);
    else
        Workspace::openWebAddress(url);
}

void VantorelApp::showPopover()
{
    m_delegate.showPopover();
}

} // namespace vantorel
