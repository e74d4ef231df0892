#include "status/SyncedItemModel.h"

#include "BusinessLogic/FileExtension.h"
#include "Common/Formats.h"
#include "Logger/Logger.h"
#include "Platform/desktop/Workspace.h"
#include "QXLogin/SSOLogin.h"

namespace vantorel {
namespace {

/// A leading dot marks a hidden file, not an extension.
QString pathExtension(QStringView path)
{
    const QStringView name = path.sliced(path.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.sliced(dot + 1).toString() : QString();
}

QString statusImage(const SyncInfo& report)
{
    switch (report.syncStatus) {
    case SyncStatus::ready:
    case SyncStatus::synchronizing: return "sync_loading";
    case SyncStatus::paused: return "sync_paused";
    case SyncStatus::completed: return report.task.isConflict() ? "sync_fail" : "sync_complete_icon";
    case SyncStatus::error:
    case SyncStatus::cancelled: break;
    }
    return "sync_fail";
}

SyncedItemModel::SyncedItemState itemState(const SyncInfo& report)
{
    if (report.task.isConflict())
        return SyncedItemModel::Conflicted{*report.task.file, *report.task.remoteFile};
    if (report.syncStatus == SyncStatus::error)
        return SyncedItemModel::Failed{report.failedReason.value_or(QString()), report.helpURL};
    return SyncedItemModel::Success{};
}

} // namespace

SyncedItemModel SyncedItemModel::makeSyncedItem(const SyncInfo& report)
{
    const std::optional<FileInfo>& file = report.task.file;
    return {
        .reportKey = report.reportKey,
        .name = report.filename,
        .itemType = file && file->isFolder ? "FOLDER" : pathExtension(report.task.filename),
        .syncedStatus = report.syncStatus,
        .syncedDate = report.reportDate,
        .syncedImg = statusImage(report),
        .progress = report.progress,
        .localId = file ? std::optional(file->localId) : std::nullopt,
        .parentLocalId = file ? std::optional(file->parentLocalId) : std::nullopt,
        .syncedItemState = itemState(report),
        .isUploadFailure = report.task.kind == SyncTask::Kind::upload,
    };
}

bool SyncedItemModel::operator==(const SyncedItemModel& other) const
{
    return reportKey == other.reportKey && syncedStatus == other.syncedStatus && progress == other.progress
           && syncedDate == other.syncedDate && name == other.name;
}

bool SyncedItemModel::isInProgress() const
{
    return syncedStatus == SyncStatus::ready || syncedStatus == SyncStatus::synchronizing;
}

bool SyncedItemModel::isFailure() const
{
    return syncedStatus == SyncStatus::error || !std::holds_alternative<Success>(syncedItemState);
}

QString SyncedItemModel::fileExtension() const
{
    return FileExtension{itemType}.imgName();
}

QString SyncedItemModel::statusText() const
{
    return syncedStatus == SyncStatus::synchronizing ? QString("Synchronizing")
                                                     : "Synchronization " + rawValue(syncedStatus);
}

QString SyncedItemModel::relativeTimeText() const
{
    return makeDiffString(syncedDate);
}

void SyncedItemModel::revealInFinder(const QString& identifier)
{
    const std::optional<LoginInfo>& login = SSOLogin::shared().loginInfo.get();
    if (!login)
        return;
    if (const auto path = login->domain().userVisiblePath(identifier))
        Workspace::reveal(*path);
    else
        Logger::error(LogCategory::fileManager,
                      "get user visible url failed!\nerror: not an item of the drive: "
                          + identifier.left(200));
}

} // namespace vantorel
