#include "status/LocalNotification.h"

#include "Common/Formats.h"
#include "Common/Localization.h"

namespace vantorel {
namespace {

constexpr qsizetype kFolderNameLength = 8;
constexpr qsizetype kFileNameLength = 16;

QString productName()
{
    return localized("IDS_DRIVE_NAME_KX");
}

} // namespace

LocalNotification LocalNotification::invitedFolder(const QString& folderName, const QString& url)
{
    return custom("You're invited to folder " + truncate(folderName, kFolderNameLength) + '.', url);
}

LocalNotification LocalNotification::sharedFolder(const QString& fileName, const QString& url)
{
    return custom(localized("noti_member_mes", truncate(fileName, kFolderNameLength)), url);
}

LocalNotification LocalNotification::unlockFile(const QString& fileName, const QString& url)
{
    return custom(localized("noti_unlock_mes", truncatedFileName(fileName, kFileNameLength)), url);
}

LocalNotification LocalNotification::cancelShared(const QString& url)
{
    return custom({}, url);
}

LocalNotification LocalNotification::authChange()
{
    return custom({}, std::nullopt);
}

LocalNotification LocalNotification::updateFile(const QString& fileName, const QString& memberName,
                                                const QString& url)
{
    return custom(memberName + " has update " + truncate(fileName, kFolderNameLength) + '.', url);
}

LocalNotification LocalNotification::updateSync(const QString& folderName, const std::optional<QString>& url)
{
    return custom(localized("IDS_FOLDER_CHANGE_TIPE", truncate(folderName, kFolderNameLength)), url);
}

LocalNotification LocalNotification::custom(const QString& title, const std::optional<QString>& url)
{
    return {title, url ? Action(OpenInBrowser{*url}) : None{}};
}

LocalNotification LocalNotification::login()
{
    return {localized("IDS_LOGIN_BALLOON_TIP", productName()), OpenTray{}};
}

LocalNotification LocalNotification::logout()
{
    return {localized("IDR_PNG_BTN_LOGIN", productName()), OpenTray{}};
}

LocalNotification LocalNotification::unconnectedNetwork()
{
    return {localized("noti_network_disconnect"), OpenTray{}};
}

} // namespace vantorel
