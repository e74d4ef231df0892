#include "Networker/NetworkService.h"
#include "Networker/operations/Answers.h"
#include "Networker/targets/OblenBoxAPI.h"

namespace vantorel {

Task<FileLockInfo> NetworkService::lockFile(const QString& reloc, const QString& fileId)
{
    return recordOf<FileLockInfo>(m_manager.request(OblenBoxAPI::lockFile(reloc, fileId)),
                                  unparsedDictionary("lockFile(_:fileId:)"));
}

Task<bool> NetworkService::unlockFile(QString reloc, QString fileId)
{
    co_await responseOf(m_manager.request(OblenBoxAPI::unlockFile(reloc, fileId)));
    co_return true;
}

Task<FileLockInfo> NetworkService::fileLockInfo(const QString& reloc, const QString& fileId)
{
    return recordOf<FileLockInfo>(m_manager.request(OblenBoxAPI::fileLockInfo(reloc, fileId)),
                                  unparsedDictionary("fileLockInfo(_:fileId:)"));
}

Task<Response> NetworkService::updateProtect(const QString& reloc, const QString& fileId, bool protect)
{
    return responseOf(m_manager.request(protect ? OblenBoxAPI::protect(reloc, fileId)
                                                : OblenBoxAPI::unprotect(reloc, fileId)));
}

} // namespace vantorel
