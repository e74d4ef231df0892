#pragma once

#include "Networker/NetworkService.h"
#include "Networker/targets/TransferAPI.h"

namespace vantorel {

/// The client of the service: the operations of `NetworkService`, and the transfers that report progress.
/// Like every task, its operations belong to the thread of the application object: their sockets are read
/// on its event loop, and the configuration and cookies that they carry are plain fields, which the
/// application changes there between requests. So nothing here needs a lock. Only `shared()` may be reached
/// from any thread; the first call builds it once.
class Networker final : public NetworkService {
public:
    static Networker& shared();
    Q_DISABLE_COPY_MOVE(Networker)

    /// The destination is replaced only by a complete, successful download.
    ProgressStream download(const QString& url, DownloadDestination destination);
    ProgressStream downloadPartial(const QString& url, ByteRange range, DownloadDestination destination);
    ProgressStream thumbnail(const QString& url, DownloadDestination destination);

    /// `writeMode` is the raw value of a `WriteMode`.
    ProgressStream uploadWithProgress(const QString& url, const QByteArray& data, const QString& writeMode);

    /// Prints a line to the standard output, for a caller that wants to trace its cookie storage.
    static void cookiesStoreDidChange(const QString& notification);

private:
    Networker();
};

} // namespace vantorel
