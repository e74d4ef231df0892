#pragma once

#include "Platform/http/HttpMessage.h"

#include <QTemporaryFile>

#include <functional>

namespace vantorel {

struct DownloadPlace {
    QString path;
    bool createIntermediateDirectories = false;
    /// Without this, a file that is already there makes the download fail.
    bool removePreviousFile = false;
    /// A longer answer is broken off before its excess is written.
    std::optional<qint64> maxSize;
};

/// Asked once the status and headers of a successful answer are known.
using DownloadDestination = std::function<DownloadPlace(const HttpResponse& response)>;

/// A download on its way. It is written beside its destination, so that it can take that place in one
/// step, and leaves nothing behind unless it is committed. Every call throws `HttpError` if it fails.
class DownloadFile {
public:
    explicit DownloadFile(DownloadPlace place);

    void write(QByteArrayView bytes);
    void commit();

private:
    [[noreturn]] void fail(const QString& reason) const;

    DownloadPlace m_place;
    QTemporaryFile m_file;
};

} // namespace vantorel
