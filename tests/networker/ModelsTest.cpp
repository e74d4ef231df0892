#include "Networker/Networker.h"
#include "Networker/models/UploadTemplates.h"
#include "tests/networker/Samples.h"
#include "tests/support/Testing.h"

namespace vantorel::test {
namespace {

using enum DecodingError::Kind;
using samples::page;
using samples::with;

template <class Record>
std::optional<DecodingError> errorIn(const QByteArray& text)
{
    try {
        fromJson<Record>(text);
        return std::nullopt;
    } catch (const DecodingError& error) {
        return error;
    }
}

/// The sample survives decoding and encoding, and exactly the `optional` members may be left out of it.
template <class Record>
void expectWireForm(const QByteArray& sample, const QString& optional = {})
{
    SCOPED_TRACE(typeid(Record).name());
    EXPECT_EQ(toJson(fromJson<Record>(with(sample, "addedLater", 1))), jsonText(parseJson(sample)));
    for (const QString& key : parseJson(sample).toObject().keys()) {
        const QByteArray without = with(sample, key, QJsonValue::Undefined);
        if (optional.split(' ').contains(key))
            EXPECT_EQ(toJson(fromJson<Record>(with(sample, key, QJsonValue::Null))), without);
        else if (key != "childFolderCount")
            EXPECT_TRUE(errorIn<Record>(without)) << key.toStdString() << " is required";
    }
}

TEST(Models, FileRecordsHaveTheirWireForm)
{
    const QString profile = "permissionType role department position profileImage level i18nName nickName";
    expectWireForm<File>(samples::file, "permissionFileId updateUser downloadUrl shareDriveId sharedFolderId "
                                        "collaboDriveId collaboDriveType sharedMetaData sharedFolderMetaData "
                                        "linkMetaData fileRequestMetaData content capabilities");
    expectWireForm<MemberShare>(samples::member, profile + " name email company accessible executive");
    expectWireForm<UserInfo>(samples::userInfo, profile);
    expectWireForm<FileListResponse>(page("files", samples::file));
    expectWireForm<ResponseMetaData>(R"({"nextCursor": "n"})", "nextCursor");
    expectWireForm<CollaboDrive>(samples::collaboDrive, "hidden domainSetting");
    expectWireForm<ShareDrive>(samples::shareDrive, "storage");
    expectWireForm<ShareDriveResponseModel>(
        R"({"responseMetaData": {"a": null, "b": "c"}, "shareDrives": []})");
    expectWireForm<SharedFolder>(samples::sharedFolder, "ownerName useRevision domainSetting");
    expectWireForm<SharedFolderInfo>(
        R"({"rootFileId": "r", "members": [], "createdTime": "c", "modifiedTime": "m"})");
    expectWireForm<CheckUploadResponseModel>(
        R"({"fileId": "f", "offset": 0, "uploadUrl": "u", "uploadPath": "p", "uploadQuery": "q"})", "offset");
    expectWireForm<UploadResponseModel>(
        R"({"resourceCid": "c", "InjectionUploaded": "i", "accessKey": "k", "streamLength": 1, "resourceSize": 0})",
        "resourceCid InjectionUploaded accessKey streamLength resourceSize");
}

TEST(Models, AccountRecordsHaveTheirWireForm)
{
    expectWireForm<UserResponse>(
        samples::user, "userDetail drive accessibleResourceLocations domainSetting serviceFunction theme");
    expectWireForm<UserDetail>(samples::userDetail,
                               "department position profileImage level i18nName nickName");
    expectWireForm<Drive>(samples::drive, "isDriveAdministrator");
    expectWireForm<ServiceFunction>(samples::serviceFunction);
    expectWireForm<DomainSetting>(samples::domainSetting, "driveLink collaboDriveLink shareDriveLink");
    // A tenant's policy that names an audience unknown here is kept as it came, and the user with it.
    const QByteArray newAudiences = with(with(samples::domainSetting, "shareDriveCreatePermission", "OWNER"),
                                         "migrationToolPermission", "NOBODY");
    expectWireForm<DomainSetting>(newAudiences, "driveLink collaboDriveLink shareDriveLink");
    expectWireForm<UserResponse>(
        with(samples::user, "domainSetting", parseJson(newAudiences)),
        "userDetail drive accessibleResourceLocations domainSetting serviceFunction theme");
    expectWireForm<LinkSetting>(samples::linkSetting, "useOfficeLink useSecurityLink usePublicLink");
    expectWireForm<QuotaResponse>(
        R"({"total": 6, "unused": 5, "used": 4, "trash": 3, "file": 2, "revision": 1})",
        "trash file revision");
    expectWireForm<Banner>(samples::banner, "productCode revision");
    expectWireForm<NotificationMessage>(samples::notification);
    expectWireForm<NotificationAllResponseModel>(
        R"({"code": 1, "message": "m", "notificationList": [], "lastReadNotificationNo": 2})");
    expectWireForm<ServerConfiguration>(
        R"({"serverPhase": 1, "domainType": {"gorsay": {}}, "resourceLocation": 5})");
}

TEST(Models, ADecodingErrorNamesItsKindAndThePathOfKeys)
{
    const auto pageWith = [](const char* from, const char* to) {
        return errorIn<FileListResponse>(
            page("files", samples::file + ',' + QByteArray(samples::file).replace(from, to)));
    };
    const auto inDomainType = errorIn<DomainType>;
    const std::tuple<std::optional<DecodingError>, DecodingError::Kind, QString> cases[]{
        {pageWith("tenantId", "other"), keyNotFound, "files[1].sharedMetaData.members[0].tenantId"},
        {pageWith(R"("Docs")", "null"), valueNotFound, "files[1].parentFileName"},
        {pageWith(R"("text")", "5"), typeMismatch, "files[1].content"},
        {pageWith("24101", "1.5"), typeMismatch, "files[1].resourceLocation"},
        {pageWith("24101", "9223372036854775808"), dataCorrupted, "files[1].resourceLocation"},
        {errorIn<UserInfo>(samples::member), typeMismatch, "tenantId"},
        {errorIn<NotificationMessage>(with(samples::notification, "serviceType", 1LL << 32)), dataCorrupted,
         "serviceType"},
        {errorIn<QList<NotificationServiceType>>("[1, 7, 3]"), dataCorrupted, "[2]"},
        {errorIn<ShareDriveResponseModel>(R"({"responseMetaData": {"total": 5}})"), typeMismatch,
         "responseMetaData.total"},
        {errorIn<ServerConfiguration>(R"({"serverPhase": 3})"), dataCorrupted, "serverPhase"},
        {inDomainType(R"({"other": {}})"), typeMismatch, ""},
        {inDomainType(R"({"gorsay": {}, "mirtale": {}})"), typeMismatch, ""},
        {inDomainType(R"({"gorsay": 1, "other": 1})"), typeMismatch, "gorsay"},
        // A value that the service has added since is not taken for another.
        {pageWith(R"("FILE")", R"("HOLOGRAM")"), dataCorrupted, "files[1].fileType"},
        {errorIn<CollaboDrive>(with(samples::collaboDrive, "type", "CIRCLE")), dataCorrupted, "type"},
        {errorIn<ShareDrive>(with(samples::shareDrive, "myPermissionType", "PEEK")), dataCorrupted,
         "myPermissionType"},
        {errorIn<SharedFolder>(with(samples::sharedFolder, "permissionType", "read")), dataCorrupted,
         "permissionType"},
        {errorIn<DomainSetting>(with(samples::domainSetting, "migrationToolPermission", 1)), typeMismatch,
         "migrationToolPermission"},
    };
    for (const auto& [error, kind, path] : cases) {
        ASSERT_TRUE(error) << path.toStdString();
        EXPECT_EQ(error->path, path);
        EXPECT_EQ(error->kind, kind) << error->what();
    }
}

struct Lenient {
    DefaultCodable<DefaultTrueStrategy> on;
    DefaultCodable<DefaultFalseStrategy> off;
    DefaultCodable<DefaultEmptyStringStrategy> text;
    DefaultCodable<DefaultEmptyArrayStrategy<QString>> list;
    DefaultCodable<DefaultZeroStrategy> count;
    DefaultCodable<DefaultZeroWithDoubleStrategy> ratio;
    CODABLE(on, off, text, list, count, ratio)
};

TEST(Models, ADefaultedFieldTakesOnlyAWellTypedValue)
{
    const QByteArray defaults = R"({"count":0,"list":[],"off":false,"on":true,"ratio":0,"text":""})";
    const QByteArray given = R"({"count":3,"list":["a"],"off":true,"on":false,"ratio":0.5,"text":"t"})";
    EXPECT_EQ(toJson(fromJson<Lenient>(given)), given);
    for (const char* text : {"{}", R"({"on": null, "count": null})",
                             R"({"on": 0, "off": 1, "text": 1, "list": [1], "count": "3", "ratio": "1"})"})
        EXPECT_EQ(toJson(fromJson<Lenient>(text)), defaults);
    EXPECT_EQ(fromJson<File>(with(samples::file, "childFolderCount", "x")).childFolderCount.wrappedValue, 0);
}

TEST(Models, ASessionShowsItsTimeLocallyOrNotAtAll)
{
    qputenv("TZ", "JST-9");
    EXPECT_EQ((ClientSession{"k", "ip", "2026-03-09T05:05:00Z"}.loggedInDate()), "2026-03-09 14:05");
    EXPECT_EQ((ClientSession{"k", "ip", "yesterday"}.loggedInDate()), "");
}

const IdInfo kLocal{"localParent", "local"};
const QString kInvalid = CommonConstants::InvalidValue::invalidString;

TEST(Items, AFileGivesItsItemEverythingThatTheEngineKeeps)
{
    const Item expected{.localIdInfo = kLocal,
                        .fileIdInfo = {"p1", "f1"},
                        .name = "caf\u00e9.txt",
                        .size = 9007199254740993,
                        .fileType = FileType::file,
                        .childFolderCount = 3,
                        .hasExif = true,
                        .hasPermission = true,
                        .permissionFileId = "pf",
                        .permissionType = "OWNER",
                        .resourceLocation = 24101,
                        .fileStatus = "A,B",
                        .createdTime = "2026-03-09T14:05:00+09:00",
                        .modifiedTime = "2026-03-10T14:05:00+09:00",
                        .createdTimeInMillis = 11,
                        .modifiedTimeInMillis = 22,
                        .lastUsedTimeInMillis = -1,
                        .updateUser = "u",
                        .storage = "s",
                        .driveType = "MY_DRIVE",
                        .shareDriveId = "sd",
                        .sharedFolderId = "sf",
                        .collaboDriveId = "cd",
                        .collaboDriveType = "GROUP",
                        .shared = true,
                        .content = "text",
                        .hasFileRequest = true,
                        .isFileRequestEnabled = true,
                        .downloadUrl = "https://files.example/f1",
                        .capabilities = CommonConstants::FileProvider::fileCapabilities,
                        .domainId = 2,
                        .canShareLink = true,
                        .canReadRevision = true,
                        .canMakeFileRequest = true};
    File file = fromJson<File>(samples::file);
    EXPECT_TRUE(file.toItem(kLocal, {kInvalid, "x"}) == expected);
    EXPECT_TRUE(file.toItem(kLocal, {"x", kInvalid}) == expected);
    EXPECT_EQ(modifiedTimeInMillis(file), 22);

    file.updateUser.reset();
    file.capabilities.reset();
    file.fileRequestMetaData.reset();
    const Item bare = file.toItem(kLocal, {"x", "y"});
    EXPECT_EQ(bare.fileIdInfo, (IdInfo{"x", "y"}));
    EXPECT_EQ(bare.updateUser, kInvalid);
    EXPECT_FALSE(bare.canShareLink || bare.canReadRevision || bare.canMakeFileRequest
                 || bare.isFileRequestEnabled);
}

TEST(Items, ADriveBecomesAFolderBeneathItsFixedParent)
{
    const Item root{.localIdInfo = kLocal,
                    .fileIdInfo = {CommonConstants::LocalId::collaborativeDrivesRoot, "root"},
                    .name = "e\u0301",
                    .fileType = FileType::folder,
                    .resourceLocation = 7,
                    .createdTime = "1970-01-01T00:00:01Z",
                    .modifiedTime = "1970-01-01T09:00:02+09:00",
                    .createdTimeInMillis = 1000,
                    .modifiedTimeInMillis = 2000,
                    .capabilities = CommonConstants::FileProvider::folderCapabilities,
                    .domainId = 2};
    const IdInfo unknown{kInvalid, kInvalid};

    Item collabo = root;
    collabo.fileIdInfo.parentId = CommonConstants::LocalId::messageRoomFolderRoot;
    collabo.collaboDriveId = "cd";
    collabo.collaboDriveType = "ORGUNIT";
    collabo.role = "MASTER";
    EXPECT_TRUE(fromJson<CollaboDrive>(samples::collaboDrive).toItem(kLocal, unknown) == collabo);

    Item share = root;
    share.shareDriveId = "sd";
    share.permissionType = "READ";
    share.role = "MASTER";
    EXPECT_TRUE(fromJson<ShareDrive>(samples::shareDrive).toItem(kLocal, unknown) == share);

    Item folder = root;
    folder.sharedFolderId = "sf";
    folder.permissionType = "NONE";
    EXPECT_TRUE(fromJson<SharedFolder>(samples::sharedFolder).toItem(kLocal, unknown) == folder);
    EXPECT_EQ(modifiedTimeInMillis(fromJson<SharedFolder>(samples::sharedFolder)), 2000);
}

TEST(UploadTemplates, AnItemIsCreatedWithTheFactsOfItsUpload)
{
    const FileUploadRequestModel upload{"id", "parent", "name", 4, "time", "text"};
    const FileCreateRequestTemplate item{.fileCheckTemplate = upload.fileCheckTemplate()};
    EXPECT_THAT((QStringList{item.localId(), item.parentLocalId(), item.filename(), item.modifiedTime()}),
                testing::ElementsAre("id", "parent", "name", "time"));
    EXPECT_EQ(item.fileSize(), 4);
}

} // namespace
} // namespace vantorel::test
