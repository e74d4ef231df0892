#include "Logger/Logger.h"
#include "Networker/Console.h"
#include "Networker/NetworkService.h"
#include "Networker/operations/Answers.h"
#include "Networker/operations/FileAnswers.h"
#include "Networker/targets/OblenBoxAPI.h"
#include "Networker/targets/TransferAPI.h"

namespace vantorel {
namespace {

/// Like `recordOf`, but shows `onFailure` a refusal or a decoding error before it is thrown.
template <class Record>
Task<Record> watchedRecordOf(Task<RequestResult> request, std::function<void(const Error&)> onFailure)
{
    const auto body = dictionaryResult(co_await request);
    try {
        co_return decode<Record>(body.get());
    } catch (const Error& error) {
        onFailure(error);
        throw;
    }
}

Task<File> restoredFileOf(Task<RequestResult> request, const std::optional<QString>& filename,
                          Logger::Location where = Logger::Location::current())
{
    return watchedRecordOf<File>(
        std::move(request), [name = filename.value_or("[DEFAULT]"), where](const Error& error) {
            Logger::error(LogCategory::fileTransfer,
                          "Failed to restore item: " + describe(error) + " - filename: " + name, where);
        });
}

QString localizedDescription(const Error& error)
{
    const auto* const refusal = dynamic_cast<const OblenBoxAPIError*>(&error);
    return refusal ? refusal->errorDescription() : describe(error);
}

} // namespace

Task<qint64> NetworkService::getServerTime()
{
    co_return valueIn<qint64>(co_await dictionaryOf(m_manager.request(OblenBoxAPI::serverTime())),
                              "currentTimeInMillis");
}

Task<QList<ModifiedFolder>> NetworkService::getUpdateList(QString fileId, qint64 baseTime,
                                                          OptionalText cursor)
{
    const QJsonObject body =
        co_await dictionaryOf(m_manager.request(OblenBoxAPI::updateList(fileId, baseTime, cursor)));
    co_return updateListIn(body);
}

Task<QList<FilePath>> NetworkService::pathHierarchy(QString fileId)
{
    co_return pathHierarchyIn(co_await dictionaryOf(m_manager.request(OblenBoxAPI::pathHierarchy(fileId))));
}

Task<File> NetworkService::getFile(const QString& fileId, OptionalLocation resourceLocation)
{
    return recordOf<File>(m_manager.request(OblenBoxAPI::getFile(fileId, resourceLocation)));
}

Task<FileListResponse> NetworkService::getFileList(const QString& parentFileId,
                                                   OptionalLocation resourceLocation,
                                                   const OptionalText& cursor)
{
    return recordOf<FileListResponse>(
        m_manager.request(OblenBoxAPI::getFileList(parentFileId, resourceLocation, cursor)));
}

Task<File> NetworkService::restorePersonalFile(const QString& fileId, const OptionalText& toParentFileId,
                                               const OptionalText& filename, bool suffixOnDuplicated)
{
    const auto target =
        OblenBoxAPI::restorePersonalFile(fileId, {toParentFileId, filename, suffixOnDuplicated});
    return restoredFileOf(m_manager.request(target), filename);
}

Task<File> NetworkService::restoreCollaboFile(const QString& fileId, const QString& collaboDriveId,
                                              qint64 resourceLocation, const OptionalText& toParentFileId,
                                              const OptionalText& filename, bool suffixOnDuplicated)
{
    const auto target = OblenBoxAPI::restoreCollaboFile(fileId, collaboDriveId, resourceLocation,
                                                        {toParentFileId, filename, suffixOnDuplicated});
    return restoredFileOf(m_manager.request(target), filename);
}

Task<File> NetworkService::restoreShareFile(const QString& fileId, const QString& shareDriveId,
                                            qint64 resourceLocation, const OptionalText& toParentFileId,
                                            const OptionalText& filename, bool suffixOnDuplicated)
{
    const auto target = OblenBoxAPI::restoreShareFile(fileId, shareDriveId, resourceLocation,
                                                      {toParentFileId, filename, suffixOnDuplicated});
    return restoredFileOf(m_manager.request(target), filename);
}

Task<CheckUploadResponseModel> NetworkService::checkUpload(const QString& fileId, const QString& fileName,
                                                           qint64 fileSize, const QString& modifiedTime,
                                                           OptionalLocation resourceLocation, bool overwrite,
                                                           bool autoCorrectName, bool suffixOnDuplicate)
{
    const auto target = OblenBoxAPI::checkUpload(fileId, fileName, fileSize, modifiedTime, resourceLocation,
                                                 overwrite, autoCorrectName, suffixOnDuplicate);
    return recordOf<CheckUploadResponseModel>(m_manager.request(target));
}

Task<UploadResponseModel> NetworkService::upload(const QString& url, const QByteArray& data)
{
    return watchedRecordOf<UploadResponseModel>(
        m_manager.request(UploadAPI::upload(url, data, rawValue(WriteMode::overwrite))),
        [](const Error& error) { printLine("Failed to upload item: " + describe(error)); });
}

Task<File> NetworkService::modifyFileInfo(const QString& fileId, const OptionalText& fileName)
{
    return recordOf<File>(m_manager.request(OblenBoxAPI::modifyFileInfo(fileId, fileName)));
}

Task<Response> NetworkService::deleteFile(QString fileId)
{
    Logger::info(LogCategory::network, "Delete file API call started - fileId: " + fileId);
    try {
        const Response response = co_await responseOf(m_manager.request(OblenBoxAPI::deleteFile(fileId)));
        Logger::info(LogCategory::network, "Delete file API call succeeded - fileId: " + fileId
                                               + ", statusCode: " + QString::number(response.statusCode));
        co_return response;
    } catch (const MoyaError& error) {
        Logger::error(LogCategory::network,
                      "Delete file API call failed - fileId: " + fileId + ", error: " + describe(error));
        throw;
    }
}

Task<File> NetworkService::createFolder(const QString& fileId, const QString& fileName,
                                        OptionalLocation resourceLocation)
{
    return recordOf<File>(m_manager.request(OblenBoxAPI::createFolder(fileId, fileName, resourceLocation)));
}

Task<Response> NetworkService::move(const QString& fileId, const QString& toParentFileId)
{
    return responseOf(m_manager.request(OblenBoxAPI::move(fileId, toParentFileId)));
}

Task<File> NetworkService::rename(const QString& fileId, const QString& filename,
                                  OptionalLocation resourceLocation, bool suffix)
{
    return watchedRecordOf<File>(
        m_manager.request(OblenBoxAPI::rename(fileId, filename, resourceLocation, suffix)),
        [](const Error& error) { printLine("Error: " + localizedDescription(error)); });
}

Task<QString> NetworkService::generatingProgressKey(QString fileId, OptionalText sharedLinkId)
{
    const auto target = OblenBoxAPI::generateProgressKey(fileId, sharedLinkId);
    co_return valueIn<QString>(co_await dictionaryOf(m_manager.request(target)), "progressKey");
}

Task<File> NetworkService::copy(const QString& fileId, const OptionalText& sharedLinkId,
                                const QString& toParentFileId, const OptionalText& fileName,
                                const OptionalText& progressKey, bool overwrite, bool suffixOnDuplicate,
                                bool isAsync)
{
    const auto target = OblenBoxAPI::copy(fileId, sharedLinkId, toParentFileId, fileName, progressKey,
                                          overwrite, suffixOnDuplicate, isAsync);
    return recordOf<File>(m_manager.request(target));
}

} // namespace vantorel
