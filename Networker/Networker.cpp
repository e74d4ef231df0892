#include "Networker/Networker.h"

#include "Networker/Console.h"

namespace vantorel {

Networker::Networker()
    : NetworkService(ServerConfiguration::defaultConfig())
{}

Networker& Networker::shared()
{
    static Networker networker;
    return networker;
}

ProgressStream Networker::download(const QString& url, DownloadDestination destination)
{
    return manager().requestWithProgress(DownloadAPI::download(url, std::move(destination)));
}

ProgressStream Networker::downloadPartial(const QString& url, ByteRange range,
                                          DownloadDestination destination)
{
    return manager().requestWithProgress(DownloadAPI::downloadPartial(url, range, std::move(destination)));
}

ProgressStream Networker::thumbnail(const QString& url, DownloadDestination destination)
{
    return manager().requestWithProgress(DownloadAPI::thumbnail(url, std::move(destination)));
}

ProgressStream Networker::uploadWithProgress(const QString& url, const QByteArray& data,
                                             const QString& writeMode)
{
    return manager().requestWithProgress(UploadAPI::upload(url, data, writeMode));
}

void Networker::cookiesStoreDidChange(const QString& notification)
{
    printLine("Cookies did change: " + notification);
}

} // namespace vantorel
