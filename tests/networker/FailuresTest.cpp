#include "Common/Localization.h"
#include "tests/networker/Service.h"

namespace vantorel::test {
namespace {

using Kind = OblenBoxAPIError::Kind;
using testing::ElementsAre;
using testing::IsEmpty;
using Failures = Service;

QString textOf(const char* key)
{
    EXPECT_NE(localized(key), key) << "has no text";
    return localized(key);
}

TEST_F(Failures, EachCodeOfTheServiceHasItsCaseAndItsMessage)
{
    const std::tuple<const char*, const char*, Kind, const char*> cases[]{
        {"INTERNAL_SERVER_ERROR", "", Kind::internalServerError, "error_foldershare_instance"},
        {"INVALID_PARAMETER", "", Kind::invalidParameter, "tray_syncerror_parentfolder"},
        {"SERVICE_UNAVAILABLE", "", Kind::serviceUnavailable, "error_foldershare_instance"},
        {"OPERATION_NOT_SUPPORTED", "", Kind::operationNotSupported, "IDS_SYNC_FAIL_NOSUPPORT"},
        {"ACCESS_DENIED", "Access is denied", Kind::accessDenied, "error_foldershare_instance"},
        {"ACCESS_DENIED", "Access is denied.", Kind::accessDenied, "IDS_SYNC_FAIL_NOSUPPORT"},
        {"NOT_FOUND", "", Kind::notFound, "IDS_SYNC_FAIL_LOG_ALREADY"},
        {"RESOURCE_ALREADY_EXIST", "", Kind::resourceAlreadyExist, "SYNC_RES_ALREADY_EXIST"},
        {"DUPLICATE_NAME", "", Kind::duplicateName, "SYNC_RES_ALREADY_EXIST"},
        {"EXCEED_CAPACITY", "", Kind::exceedCapacity, "IDS_SYNC_FAIL_LOG_LIMIT"},
        {"OVER_TOTAL_PATH_LENGTH", "", Kind::overTotalPathLength, "alert_name_inline_totalpath"},
        {"INVALID_RESOURCE_NAME", "", Kind::invalidResourceName, "tray_syncerror_changename"},
        {"RESOURCE_HAS_VIRUS", "", Kind::resourceHasVirus, "IDS_SYNCMALWAREFILEFAILED"},
        {"UNSUPPORTED_MEDIA_TYPE", "Upload", Kind::unsupportedMediaTypeUpload,
         "IDS_SYNCFAILED4UPLOADLIMITEDFILE"},
        {"UNSUPPORTED_MEDIA_TYPE", "upload", Kind::unsupportedMediaTypeDowload,
         "IDS_SYNCFAILED4DOWNLOADLIMITEDFILE"},
        {"LOCKED_FILE", "", Kind::lockedFile, "IDS_SYNC_FAIL_NOT_ALLOWED_LOCK_FILE"},
        {"ALREADY_LOCKED_FILE", "", Kind::alreadyLockedFile, "IDS_SYNC_FAIL_NOT_ALLOWED_LOCK_FILE"},
        {"FORBIDDEN", "", Kind::forbidden, "error_external_limit"},
        {"URL_LINK_INACCESSIBLE_OR_DELETED", "", Kind::urlLinkInaccessibleOrDeleted,
         "IDS_SYNC_FAIL_LOG_DELETE"},
        {"BAD_REQUEST", "", Kind::badRequest, "IDS_SYNC_FAIL_NOSUPPORT"},
        {"WRITE_PERMISSION_NEEDED", "", Kind::writePermissionNeeded, "IDS_ERROR_CHECK_SYNC_CAUSE2"},
        {"PATH_CONFLICT", "", Kind::pathConflict, "tray_syncerror_usingtrash"},
        {"UNAUTHORIZED", "", Kind::unauthorized, "alert_no_connection_info"},
        {"unauthorized", "", Kind::undefined, "Build Tree occur temp error"},
    };
    for (const auto& [code, description, kind, key] : cases) {
        server.answer("*", "*", TestServer::refusal(code, description));
        const auto error = thrownBy<OblenBoxAPIError>(api.getFile("f"));
        EXPECT_EQ(error.kind, kind) << code;
        EXPECT_EQ(error.errorDescription(), textOf(key)) << code;
        EXPECT_EQ(error.debugDescription(), textOf(key)) << code;
        EXPECT_EQ(describe(error), textOf(key)) << code;
        EXPECT_EQ(error.isDuplicatedNameError(), kind == Kind::resourceAlreadyExist
                                                     || kind == Kind::duplicateName
                                                     || kind == Kind::invalidResourceName);
    }
    EXPECT_THAT(notifications, ElementsAre("reauthorizeRequest"));
    EXPECT_THAT(restrictedAddresses, IsEmpty());
}

TEST(Errors, CarryTheValueAtTheEndOfTheDescription)
{
    const std::tuple<const char*, std::optional<QString>, OblenBoxAPIError> cases[]{
        {"IP_ADDRESS_RESTRICTED", "Denied: from: 2001:db8::1", OblenBoxAPIError::ipRestrict("2001:db8::1")},
        {"IP_ADDRESS_RESTRICTED", "192.0.2.1", OblenBoxAPIError::ipRestrict("192.0.2.1")},
        {"IP_ADDRESS_RESTRICTED", std::nullopt, OblenBoxAPIError::ipRestrict("Unknown IP")},
        {"OVER_MAX_FILE_SIZE", "Limit: +10737418240", OblenBoxAPIError::overMaxFileSize("10 GB")},
        {"OVER_MAX_FILE_SIZE", "Limit: 1024 ", OblenBoxAPIError::overMaxFileSize("")},
        {"OVER_MAX_FILE_SIZE", "99999999999999999999", OblenBoxAPIError::overMaxFileSize("")},
        {"OVER_MAX_FILE_SIZE", std::nullopt, OblenBoxAPIError::overMaxFileSize("")},
        {"NEW", "text", OblenBoxAPIError::undefined("NEW")},
    };
    for (const auto& [code, description, expected] : cases)
        EXPECT_TRUE(OblenBoxAPIError(code, description) == expected) << expected.what();

    EXPECT_EQ(OblenBoxAPIError::ipRestrict("::1").errorDescription(), "허용하지 않은 IP입니다: ::1");
    EXPECT_EQ(OblenBoxAPIError::overMaxFileSize("10 GB").errorDescription(),
              "The file is larger than the upload limit of 10 GB.");
}

TEST(Errors, OfATransferAreWordedByStatusAndItem)
{
    const Item infected{.fileStatus = CommonConstants::FileStatus::virus};
    const std::tuple<int, Item, QString> cases[]{
        {401, {}, textOf("noti_network_disconnect")},
        {403, {}, textOf("IDS_SYNC_FAIL_NOSUPPORT")},
        {404, {}, textOf("IDS_SYNC_FAIL_LOG_ALREADY")},
        {415, {}, textOf("IDS_SYNCFAILED4DOWNLOADLIMITEDFILE")},
        {415, infected, textOf("IDS_SYNCMALWAREFILEFAILED")},
        {500, infected, "HTTP Error with status code: 500"},
    };
    for (const auto& [status, item, message] : cases) {
        const OblenBoxAPIError error = OblenBoxAPIError::http(status, item);
        EXPECT_EQ(error.errorDescription(), message);
        EXPECT_EQ(describe(error), message);
    }
    EXPECT_FALSE(OblenBoxAPIError::http(409, infected).duplicatedItem());
    EXPECT_TRUE(OblenBoxAPIError::resourceAlreadyExist(infected).duplicatedItem() == infected);
}

TEST_F(Failures, ReachRawAndDecodingOperationsEachInTheirWay)
{
    const QString unnamed = "undefined: Failed to parse error";
    const QString noDictionary = "undefined: Failed to parse dictionary";
    const QString noJson = "jsonMapping(DecodingError)";
    const QString badStatus = "objectMapping(statusCode)";
    const std::tuple<TestServer::Answer, QString, QString> cases[]{
        {{.body = samples::file, .ending = TestServer::Answer::Ending::cutOff},
         "underlying(HttpError)",
         unnamed},
        {TestServer::refusal("NOT_FOUND", {}, 300), "underlying(NOT_FOUND)", "NOT_FOUND"},
        {{500, R"({"code": 5202})"}, badStatus, unnamed},
        {{502, "<html>"}, badStatus, unnamed},
        {{401, ""}, badStatus, unnamed},
        {{299, samples::file}, "ok", "ok"},
        {{204, ""}, "ok", noJson},
        {{200, samples::file.chopped(9)}, "ok", noJson},
        {{200, "\xff\xfe"}, "ok", noJson},
        {{200, "1, 2"}, "ok", noJson},
        {{200, "1."}, "ok", noJson},
        {{200, QByteArray(samples::file).replace("\"f1\"", "\"f\\a1\"")}, "ok", noJson},
        {{200, QByteArray(100'000, '[') + QByteArray(100'000, ']')}, "ok", noJson},
        {{200, "[]"}, "ok", noDictionary},
        {{200, R"("text")"}, "ok", noDictionary},
        {{200, "null"}, "ok", noDictionary},
        {{200, R"({"code": "UNAUTHORIZED"})"}, "ok", "DecodingError at fileId"},
    };
    for (const auto& [answer, raw, decoding] : cases) {
        SCOPED_TRACE(answer.body.left(40).toStdString());
        server.answer("*", "*", answer);
        EXPECT_EQ(outcomeOf(api.move("f", "p")), raw);
        EXPECT_EQ(outcomeOf(api.getFile("f")), decoding);
    }
    EXPECT_EQ(server.requests().size(), 2 * std::ssize(cases)) << "nothing is retried";
    EXPECT_THAT(notifications, IsEmpty());
}

TEST_F(Failures, ARefusedLoginOrAddressIsSignalledOnceForEachRequest)
{
    server.answer("*", "*", TestServer::refusal("UNAUTHORIZED", {}, 401));
    EXPECT_EQ(outcomeOf(api.unlockFile("5", "f")), "underlying(UNAUTHORIZED)");
    EXPECT_EQ(outcomeOf(api.getToken()), "UNAUTHORIZED");
    server.answer("*", "*", TestServer::refusal("IP_ADDRESS_RESTRICTED", "Not from: 192.0.2.1"));
    EXPECT_EQ(outcomeOf(api.getUserInfo({})), "IP_ADDRESS_RESTRICTED: 192.0.2.1");
    EXPECT_THAT(notifications, ElementsAre("reauthorizeRequest", "reauthorizeRequest"));
    EXPECT_THAT(restrictedAddresses, ElementsAre("192.0.2.1"));
}

Task<> noteFailure(Task<File> operation, bool* hasFailed)
{
    try {
        co_await operation;
    } catch (const Error&) {
        *hasFailed = true;
    }
}

TEST_F(Failures, ACallerThatIsEndedOnTheNewsOfItsRefusalIsNotResumed)
{
    TaskScope login;
    const Subscription logout = DistributedNotifications::shared().observe(
        [&](const QString&, const QString&) { login.cancelAll(); });
    server.answer("*", "*", TestServer::refusal("UNAUTHORIZED", {}, 401));
    bool hasFailed = false;
    login.launch(noteFailure(api.getFile("f"), &hasFailed));
    ASSERT_EVENTUALLY(login.isIdle());
    EXPECT_FALSE(hasFailed);
}

TEST_F(Failures, ABodyThatDoesNotDecodeGivesTheErrorOfItsOperation)
{
    const auto unparsed = [](const QString& name = {}) {
        return "undefined: " + (name.isEmpty() ? name : name + ": ") + "Failed to parse dictionary";
    };
    const QString sendLog = "sendLog(service:datestr:fileId:filePath:fileData:)";
    const auto given = [this](const QByteArray& body, auto operation) {
        answer(body);
        return outcomeOf(std::move(operation));
    };
    const std::pair<QString, QString> cases[]{
        {given("{}", api.getUserInfo({})),
         unparsed("getUserInfo(_:)") + " - userId: Expected a string but found nothing"},
        {given("{}", api.checkDrive("u")), unparsed("checkDrive(_:)")},
        {given("{}", api.getQuota()), unparsed("getQuota(_:)")},
        {given("{}", api.modifyInfo({})), unparsed("modifyInfo(_:)")},
        {given(R"({"data": "code"})", api.getToken()), unparsed("getToken()")},
        {given("{}", api.getSessionsList()), unparsed("getSessionsList()")},
        {given("{}", api.kickoutClient({}, {})), unparsed("kickoutClient(_:excludedClientKey:)")},
        {given("{}", api.checkAcl()), "DecodingError at checkResult"},
        {given("{}", api.shareDriveList()), unparsed()},
        {given("{}", api.sharedItemList()), "DecodingError at responseMetaData"},
        {given("{}", api.lockFile("5", "f")), unparsed("lockFile(_:fileId:)")},
        {given("{}", api.fileLockInfo("5", "f")), unparsed("fileLockInfo(_:fileId:)")},
        {given("{}", api.getAllNotifications({})), unparsed()},
        {given("{}", api.getServiceNotifications({})), unparsed()},
        {given(R"({"currentTimeInMillis": "7"})", api.getServerTime()), unparsed()},
        {given(R"({"progressKey": 7})", api.generatingProgressKey("f")), unparsed()},
        {given(R"({"path-hierarchy": [{"fileId": "f", "filePath": "p", "n": 1}]})", api.pathHierarchy("f")),
         unparsed()},
        {given(R"({"modifiedFolders": [1]})", api.getUpdateList("f", 0)), unparsed()},
        {given(R"({"data": {}})", api.getBanner()), unparsed()},
        {given(R"({"data": [{"type": "t"}]})", api.getBanner()), "DecodingError at data[0].banners"},
        {given("{}", api.sendLog("s", "d", "f", "p", "x")), unparsed(sendLog)},
        {given(R"({"result": {"resourceCid": ""}})", api.sendLog("s", "d", "f", "p", "x")),
         "undefined: " + sendLog + ": Resource CID is empty"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST_F(Failures, OfFileOperationsAreLoggedOrPrinted)
{
    answer("", 204);
    run(api.deleteFile("f1"));
    outcomeOf(api.restorePersonalFile("f", {}, "unreadable", false));
    server.answer("*", "*", TestServer::refusal("NOT_FOUND"));
    outcomeOf(api.deleteFile("f2"));
    outcomeOf(api.restoreShareFile("f", "d", 5, {}, {}, false));
    // Refusals read in the log as the user would read them.
    const QString notFound = OblenBoxAPIError(OblenBoxAPIError::Kind::notFound).errorDescription();
    ASSERT_FALSE(notFound.contains("NOT_FOUND"));
    for (const QString& line : {QString("Delete file API call started - fileId: f1"),
                                QString("Delete file API call succeeded - fileId: f1, statusCode: 204"),
                                "Delete file API call failed - fileId: f2, error: underlying(" + notFound,
                                "Failed to restore item: " + notFound + " - filename: [DEFAULT]"})
        EXPECT_TRUE(logText().contains(line)) << line.toStdString();
    EXPECT_FALSE(logText().contains("NOT_FOUND"));
    EXPECT_FALSE(logText().contains("unreadable"));
    // Each line names where it was written, down to the operation.
    const QRegularExpression origin(R"(fileId: f1 \(Networker/operations/Files\.cpp:[0-9]+ )"
                                    R"(NetworkService::deleteFile\(QString\)\)\n)");
    EXPECT_TRUE(origin.match(logText()).hasMatch()) << logText().toStdString();

    testing::internal::CaptureStdout();
    outcomeOf(api.upload(server.url("/up"), "x"));
    outcomeOf(api.rename("f", "n", {}, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to upload item: " + notFound.toStdString()
                                                          + "\nError: " + notFound.toStdString() + '\n');
}

} // namespace
} // namespace vantorel::test
