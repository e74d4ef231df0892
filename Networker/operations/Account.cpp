#include "Networker/NetworkService.h"
#include "Networker/operations/Answers.h"
#include "Networker/targets/AuthAPI.h"
#include "Networker/targets/OblenBoxAPI.h"

namespace vantorel {

Task<UserResponse> NetworkService::getUserInfo(QStringList expand)
{
    try {
        co_return co_await recordOf<UserResponse>(m_manager.request(OblenBoxAPI::usersInfo(expand)));
    } catch (const DecodingError& error) {
        throw OblenBoxAPIError::undefined(unparsedDictionary("getUserInfo(_:)").detail + " - "
                                          + describe(error));
    }
}

Task<bool> NetworkService::checkDrive(QString userId)
{
    const auto answer = co_await recordOf<CheckDriveResponse>(
        m_manager.request(OblenBoxAPI::userCheckDrive(userId)), unparsedDictionary("checkDrive(_:)"));
    co_return answer.isDriveUser;
}

Task<QuotaResponse> NetworkService::getQuota(const QStringList& expand)
{
    return recordOf<QuotaResponse>(m_manager.request(OblenBoxAPI::getQuota(expand)),
                                   unparsedDictionary("getQuota(_:)"));
}

Task<UserResponse> NetworkService::modifyInfo(const Drive& drive)
{
    return recordOf<UserResponse>(m_manager.request(OblenBoxAPI::modifyUserInfo(drive)),
                                  unparsedDictionary("modifyInfo(_:)"));
}

Task<std::optional<QString>> NetworkService::getToken()
{
    const auto token = co_await recordOf<UserToken>(m_manager.request(AuthAPI::getToken()),
                                                    unparsedDictionary("getToken()"));
    co_return token.data;
}

Task<SessionsListResponse> NetworkService::getSessionsList()
{
    return recordOf<SessionsListResponse>(m_manager.request(OblenBoxAPI::getSessionsList()),
                                          unparsedDictionary("getSessionsList()"));
}

Task<KickoutResponse> NetworkService::kickoutClient(const OptionalText& clientKey,
                                                    const OptionalText& excludedClientKey)
{
    return recordOf<KickoutResponse>(
        m_manager.request(OblenBoxAPI::kickoutClient(clientKey, excludedClientKey)),
        unparsedDictionary("kickoutClient(_:excludedClientKey:)"));
}

Task<AclResponseModel> NetworkService::checkAcl()
{
    return recordOf<AclResponseModel>(m_manager.request(OblenBoxAPI::checkAcl()));
}

} // namespace vantorel
