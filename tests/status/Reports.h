#pragma once

#include "Common/SyncInfo.h"

namespace vantorel::test {

/// The upload of "/file<key>.txt", reported `second` seconds into the epoch.
inline SyncInfo report(qint64 key, SyncStatus status, qint64 second = 0)
{
    const QString name = QString("file%1.txt").arg(key);
    return {.reportKey = key,
            .syncStatus = status,
            .task = {SyncTask::Kind::upload, name, FileInfo{'/' + name, "root", name}},
            .filename = name,
            .reportDate = QDateTime::fromSecsSinceEpoch(second, Qt::UTC)};
}

inline SyncInfo asConflict(SyncInfo info)
{
    info.task.kind = SyncTask::Kind::conflict;
    info.task.remoteFile = FileInfo{.name = "theirs"};
    return info;
}

} // namespace vantorel::test
