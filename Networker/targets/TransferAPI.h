#pragma once

#include "Networker/targets/TargetType.h"

namespace vantorel {

struct ByteRange {
    qint64 location = 0;
    qint64 length = 0;
};

namespace DownloadAPI {
TargetType download(const QString& url, DownloadDestination destination);
TargetType downloadPartial(const QString& url, ByteRange range, DownloadDestination destination);
TargetType thumbnail(const QString& url, DownloadDestination destination);
} // namespace DownloadAPI

namespace UploadAPI {
/// `writeMode` is the raw value of a `WriteMode`.
TargetType upload(const QString& url, const QByteArray& data, const QString& writeMode);
} // namespace UploadAPI

} // namespace vantorel
