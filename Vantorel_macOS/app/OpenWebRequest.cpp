#include "app/OpenWebRequest.h"

#include "Common/CommonConstants.h"
#include "Common/DriveWebLink.h"
#include "app/AppError.h"
#include "status/NotificationHandler.h"

namespace vantorel {
namespace {

/// With `none`, the extension carries the action out itself.
enum class Page { mail, lockInfo, item, none };

constexpr auto kCustomActions = std::to_array<RawValue<Page>>({
    {Page::mail, "sendEmail"},
    {Page::lockInfo, "fileLockInfo"},
    {Page::item, "createShareLink"},
    {Page::item, "manageShareLink"},
    {Page::item, "fileRequestLink"},
    {Page::item, "manageRequestLink"},
    {Page::item, "linkHistory"},
    {Page::item, "createSharedFolder"},
    {Page::item, "manageSharedFolder"},
    {Page::item, "cancelSharedFolder"},
    {Page::item, "createSharedDrive"},
    {Page::item, "manageCollaborativeFolder"},
    {Page::item, "settingpermissions"},
    {Page::item, "managepermissions"},
    {Page::item, "messageRoomFolderSetting"},
    {Page::item, "openDocumentViewer"},
    {Page::none, "lockFile"},
    {Page::none, "protect"},
    {Page::none, "unprotect"},
    {Page::none, "setPermanentFile"},
    {Page::none, "unsetPermanentFile"},
    {Page::none, "resynchronization"},
});

/// `complaint` is what the log says if `text` is no address.
QUrl checkedUrl(const QString& text, const QString& complaint, LazyLogger& log)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        log.error(complaint);
        throw AppError(AppError::Kind::invalidUrl);
    }
    return url;
}

} // namespace

Task<std::optional<QUrl>> pageForOpenWebRequest(QString object, QString userKey,
                                                NotificationDataDelegate* items, LazyLogger* log)
{
    const QStringList fields = object.split('$');
    if (fields.size() < 3)
        throw AppError(AppError::Kind::notEnoughData);
    if (fields[0] != userKey)
        throw AppError(AppError::Kind::user);
    const QString name = fields[1].section('.', -1);
    const auto action = std::ranges::find(kCustomActions, name, &RawValue<Page>::text);
    if (action == kCustomActions.end())
        throw AppError(AppError::Kind::invalidAction);
    log->info("Action: " + name);
    if (action->value == Page::none)
        co_return std::nullopt;

    const QString prefix = CommonConstants::Phase::prefix("alpha-", "stage.");
    const QStringList ids =
        action->value == Page::item ? QStringList{fields[2]} : fromJson<QStringList>(fields[2].toUtf8());
    if (action->value == Page::mail) {
        log->info("Target ids: " + toJson(ids));
        const QString page = DriveWebLink::sendEmail(prefix, ids);
        co_return checkedUrl(page, "Cannot create url with " + page, *log);
    }
    if (ids.isEmpty()) {
        log->error("Empty ids");
        co_return std::nullopt;
    }
    const auto location = co_await items->resourceLocation(ids.first());
    if (!location) {
        log->error("No resource location for " + ids.first());
        if (action->value == Page::item)
            throw AppError(AppError::Kind::emptyResourceLocation);
        co_return std::nullopt;
    }
    if (action->value == Page::lockInfo) {
        const QString page = DriveWebLink::fileLockInfo(prefix, ids, *location);
        co_return checkedUrl(page, "Invalid URL: " + page, *log);
    }
    co_return checkedUrl(
        DriveWebLink::action(prefix, name, ids.first(), *location),
        QString("Cannot create url with %1, %2, %3").arg(ids.first()).arg(*location).arg(prefix), *log);
}

} // namespace vantorel
