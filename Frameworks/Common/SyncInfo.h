#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

enum class SyncStatus { ready, synchronizing, error, completed, cancelled, paused };

constexpr auto rawValues(SyncStatus)
{
    using enum SyncStatus;
    return std::to_array<RawValue<SyncStatus>>({
        {ready, "ready"},
        {synchronizing, "synchronizing"},
        {error, "error"},
        {completed, "completed"},
        {cancelled, "cancelled"},
        {paused, "paused"},
    });
}

/// One version of an item, as the extension knows it.
struct FileInfo {
    QString localId;
    QString parentLocalId;
    QString name;
    /// As the service writes times.
    QString updateTime;
    bool isFolder = false;
    /// The user never hears of such a file: a lock or swap file, for example.
    bool isIgnored = false;
    CODABLE(localId, parentLocalId, name, updateTime, isFolder, isIgnored)

    bool operator==(const FileInfo&) const = default;
};

struct SyncTask {
    enum class Kind { upload, download, createFolder, rename, move, remove, conflict, other };

    Kind kind = Kind::other;
    QString filename;
    /// Absent for work that concerns no single item. In a conflict, the local version.
    std::optional<FileInfo> file;
    /// In a conflict, the service's version.
    std::optional<FileInfo> remoteFile;
    CODABLE(kind, filename, file, remoteFile)

    bool operator==(const SyncTask&) const = default;

    bool isConflict() const { return kind == Kind::conflict && file && remoteFile; }
};

constexpr auto rawValues(SyncTask::Kind)
{
    using enum SyncTask::Kind;
    return std::to_array<RawValue<SyncTask::Kind>>({
        {upload, "upload"},
        {download, "download"},
        {createFolder, "createFolder"},
        {rename, "rename"},
        {move, "move"},
        {remove, "remove"},
        {conflict, "conflict"},
        {other, "other"},
    });
}

template <>
struct Coder<SyncTask::Kind> : OpenEnumCoder<SyncTask::Kind::other> {};

/// The extension's report on one item. A later report with the same key is about the same item.
struct SyncInfo {
    qint64 reportKey = 0;
    SyncStatus syncStatus = SyncStatus::ready;
    SyncTask task;
    QString filename;
    QDateTime reportDate;
    /// In percent.
    int progress = 0;
    bool isDeleted = false;
    std::optional<QString> failedReason;
    std::optional<QString> helpURL;
    CODABLE(reportKey, syncStatus, task, filename, reportDate, progress, isDeleted, failedReason, helpURL)

    bool operator==(const SyncInfo&) const = default;
};

} // namespace vantorel
