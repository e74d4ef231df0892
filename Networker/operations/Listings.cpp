#include "Networker/NetworkService.h"
#include "Networker/operations/Answers.h"
#include "Networker/targets/OblenBoxAPI.h"

namespace vantorel {

Task<QList<ShareDrive>> NetworkService::shareDriveList()
{
    const auto page = co_await recordOf<ShareDriveResponseModel>(
        m_manager.request(OblenBoxAPI::getShareDriveList()), unparsedDictionary());
    co_return page.shareDrives;
}

Task<SharedFolderResponse> NetworkService::sharedItemList(const OptionalText& cursor)
{
    constexpr qint64 pageSize = 100;
    return recordOf<SharedFolderResponse>(
        m_manager.request(OblenBoxAPI::sharedFolders({}, cursor, pageSize, {})));
}

Task<SharingFolderResponse> NetworkService::sharingItemList(const OptionalText& cursor)
{
    return recordOf<SharingFolderResponse>(m_manager.request(OblenBoxAPI::sharingFolders(cursor, {})));
}

Task<ProtectFolderResponse> NetworkService::protectItemsList(const OptionalText& cursor)
{
    return recordOf<ProtectFolderResponse>(m_manager.request(OblenBoxAPI::protectRootList(cursor)));
}

Task<CollaboDriveResponse> NetworkService::collaboDrives(const OptionalText& cursor)
{
    return recordOf<CollaboDriveResponse>(
        m_manager.request(OblenBoxAPI::collaboDrives({}, {}, /*includeHidden=*/false, cursor)));
}

} // namespace vantorel
