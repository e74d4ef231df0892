// An answer of the service, as the operations read it: the status and body pass the same pipeline, and a
// body that is accepted is decoded into the record that its request expects.

#include "Networker/models/Banner.h"
#include "Networker/models/CollaboDrive.h"
#include "Networker/models/File.h"
#include "Networker/models/FileLockInfo.h"
#include "Networker/models/Notification.h"
#include "Networker/models/Session.h"
#include "Networker/models/ShareDrive.h"
#include "Networker/models/SharedFolder.h"
#include "Networker/models/Upload.h"
#include "Networker/models/User.h"
#include "Networker/operations/Answers.h"
#include "fuzz/Fuzzing.h"

namespace vantorel::fuzz {
namespace {

template <class Record>
void readRecord(const QJsonObject& body)
{
    try {
        expectRoundTrip(decode<Record>(body));
    } catch (const DecodingError& error) {
        // The refusal goes into the log with its key path, which the sender wrote.
        (void)describe(error);
    }
}

template <class Record>
void readList(const QJsonObject& body, const QString& key)
{
    try {
        for (const Record& each : listIn<Record>(body, key))
            expectRoundTrip(each);
    } catch (const Error& error) {
        (void)describe(error);
    }
}

using Reader = void (*)(const QJsonObject&);

constexpr std::array kReaders{
    &readRecord<AclResponseModel>,
    &readRecord<CheckDriveResponse>,
    &readRecord<CheckUploadResponseModel>,
    &readRecord<CollaboDriveResponse>,
    &readRecord<File>,
    &readRecord<FileListResponse>,
    &readRecord<FileLockInfo>,
    &readRecord<KickoutResponse>,
    &readRecord<NotificationAllResponseModel>,
    &readRecord<NotificationServiceResponseModel>,
    &readRecord<ProtectFolderResponse>,
    &readRecord<QuotaResponse>,
    &readRecord<SessionsListResponse>,
    &readRecord<ShareDriveResponseModel>,
    &readRecord<SharedFolderResponse>,
    &readRecord<SharingFolderResponse>,
    &readRecord<UserResponse>,
    &readRecord<UserToken>,
    &readRecord<UploadResponseModel>,
    +[](const QJsonObject& body) { readList<BannerSection>(body, "data"); },
    +[](const QJsonObject& body) { readList<FilePath>(body, "path-hierarchy"); },
    +[](const QJsonObject& body) { readList<ModifiedFolder>(body, "modifiedFolders"); },
};

} // namespace
} // namespace vantorel::fuzz

using namespace vantorel;

/// The first byte picks the record and whether the status is a success; the rest is the body.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::usePrivateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    Response response;
    response.statusCode = choice & 0x80 ? 401 : 200;
    response.data = fuzz::bytesOf(data + 1, size - 1);

    try {
        const auto result = dictionaryResult(filterSuccessfulStatusCodes(RequestResult(response)));
        if (const OblenBoxAPIError* error = result.failure()) {
            // The service's own words go into the log and the alerts.
            (void)describe(*error);
            return 0;
        }
        fuzz::kReaders.at((choice & 0x7f) % fuzz::kReaders.size())(result.get());
    } catch (const Error& error) {
        // A body that is not an object is refused, which is all that may happen to it.
        (void)describe(error);
    }
    return 0;
}
