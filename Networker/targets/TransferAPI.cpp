#include "Networker/targets/TransferAPI.h"

#include "Networker/models/Upload.h"

namespace vantorel {

TargetType DownloadAPI::download(const QString& url, DownloadDestination destination)
{
    return {.base = url, .destination = std::move(destination)};
}

TargetType DownloadAPI::downloadPartial(const QString& url, ByteRange range, DownloadDestination destination)
{
    TargetType target =
        download(url, [=, destination = std::move(destination)](const HttpResponse& response) {
            // A server that ignores the range sends the whole file, which must not pass for the part:
            // it can be no longer than the part, and only the part that starts the file can be whole.
            constexpr int kPartialContent = 206;
            const bool isWholeFile = response.statusCode != kPartialContent;
            DownloadPlace place = destination(response);
            place.maxSize = isWholeFile && range.location > 0
                                ? 0
                                : std::min(place.maxSize.value_or(range.length), range.length);
            return place;
        });
    // The storage service takes a range without a unit.
    target.headers.add("Range", QByteArray::number(range.location) + '-'
                                    + QByteArray::number(range.location + range.length - 1));
    return target;
}

TargetType DownloadAPI::thumbnail(const QString& url, DownloadDestination destination)
{
    QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.hasQuery())
        return download(url, std::move(destination));
    const QString existing = parsed.query(QUrl::FullyEncoded);
    parsed.setQuery(existing + (existing.isEmpty() ? "" : "&")
                    + "resourceType=thumbnail&resourceFormat=w320");
    return download(parsed.toString(QUrl::FullyEncoded), std::move(destination));
}

TargetType UploadAPI::upload(const QString& url, const QByteArray& data, const QString& writeMode)
{
    TargetType target{.base = url,
                      .method = "POST",
                      .query = {{"writeMode", writeMode}},
                      .body = RequestBody::multipart("Filedata", data)};
    if (writeMode == rawValue(WriteMode::resume))
        target.headers.add("rangeStartOffset", "0");
    return target;
}

} // namespace vantorel
