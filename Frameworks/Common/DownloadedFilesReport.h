#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// A file whose content is kept on this computer.
struct DownloadedFile {
    QString localId;
    QString name;
    qint64 size = 0;
    QDateTime lastUsed;
    CODABLE(localId, name, size, lastUsed)

    bool operator==(const DownloadedFile&) const = default;
};

struct DownloadedFilesReport {
    QList<DownloadedFile> myDrive;
    QList<DownloadedFile> collaboDrive;
    QList<DownloadedFile> messageRoom;
    CODABLE(myDrive, collaboDrive, messageRoom)

    bool operator==(const DownloadedFilesReport&) const = default;
};

/// How turning files into online-only ones went.
struct ConversionSummary {
    qint64 succeeded = 0;
    qint64 failed = 0;
    CODABLE(succeeded, failed)
};

} // namespace vantorel
