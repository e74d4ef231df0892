#include "Common/ExtensionMessageBounds.h"

namespace vantorel {
namespace {

// The longest honest messages list every downloaded file, or as many ids: 50,000 files, as many as the
// downloads window is made to show quickly, at some 160 bytes an entry for a path a few folders deep, fill
// 8 MiB. The parser takes up to nine times a line's length, so no line costs more than about 80 MiB.
constexpr qsizetype kEveryFile = 8 * 1024 * 1024;
// A push message, passed on: the push channel keeps none longer than 1 MiB.
constexpr qsizetype kPushMessage = 2 * 1024 * 1024;

} // namespace

const RpcChannel::Bounds& extensionMessageBounds()
{
    static const RpcChannel::Bounds bounds{
        {"getAllDownloadedFiles", kEveryFile},
        {"sendDownloadedFileReport", kEveryFile},
        {"sendDownloadedFileReportAsData", kEveryFile},
        {"convertItemsToOnline", kEveryFile},
        {"notifyPausedFiles", kEveryFile},
        {"didReceive", kPushMessage},
        {"folderUpdateNotification", kPushMessage},
        {"markCollaborativeDrivesRootDirty", kPushMessage},
    };
    return bounds;
}

} // namespace vantorel
