#include "Networker/NetworkService.h"
#include "Networker/operations/Answers.h"
#include "Networker/targets/OblenBoxAPI.h"

namespace vantorel {

Task<NotificationAllResponseModel>
NetworkService::getAllNotifications(const NotificationAllRequestModel& request)
{
    return recordOf<NotificationAllResponseModel>(
        m_manager.request(OblenBoxAPI::getAllNotifications(request)), unparsedDictionary());
}

Task<NotificationServiceResponseModel>
NetworkService::getServiceNotifications(const NotificationServiceRequestModel& request)
{
    return recordOf<NotificationServiceResponseModel>(
        m_manager.request(OblenBoxAPI::getServiceNotification(request)), unparsedDictionary());
}

Task<QList<BannerSection>> NetworkService::getBanner()
{
    co_return listIn<BannerSection>(co_await dictionaryOf(m_manager.request(OblenBoxAPI::getBanner())),
                                    "data");
}

Task<Response> NetworkService::sendMotticks(QString code, QString cookie, QString /*osV*/)
{
    co_return co_await responseOf(m_manager.request(OblenBoxAPI::sendMotticks(code, cookie)));
}

Task<Response> NetworkService::sendBrannic(const BrannicRequest& request, const QString& appVersion)
{
    return responseOf(m_manager.request(OblenBoxAPI::sendBrannic(request, appVersion)));
}

Task<QString> NetworkService::sendLog(QString service, QString datestr, QString fileId, QString filePath,
                                      QByteArray fileData)
{
    const QString operation = "sendLog(service:datestr:fileId:filePath:fileData:)";
    const TargetType target = OblenBoxAPI::sendLog(service, datestr, fileId, filePath, fileData);
    const QJsonObject body = co_await dictionaryOf(m_manager.request(target));
    if (valueIn<UploadResponseModel>(body, "result", operation).resourceCid.value_or("").isEmpty())
        throw OblenBoxAPIError::undefined(operation + ": Resource CID is empty");
    co_return target.baseURL() + target.path() + "/download.api";
}

} // namespace vantorel
