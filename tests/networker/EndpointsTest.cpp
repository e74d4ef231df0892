#include "Common/Deployment.h"
#include "Common/Device.h"
#include "Logger/Logger.h"
#include "Networker/CookieText.h"
#include "Networker/targets/AuthAPI.h"
#include "Networker/targets/OblenBoxAPI.h"
#include "tests/networker/Service.h"

namespace vantorel::test {
namespace {

using samples::page;

class Endpoints : public Service {
protected:
    /// "METHOD target", and the body if there is one, with ' for " so that the tables can be read.
    QString lastRequest() const
    {
        const auto request = server.requests().last();
        const QString target = request.query.isEmpty() ? request.path : request.path + '?' + request.query;
        return (request.method + ' ' + target + ' ' + request.body).trimmed().replace('"', '\'');
    }

    /// Runs an operation against that answer, checks what it sent, and gives its result.
    template <class T>
    T check(Task<T> operation, const QByteArray& body, const QString& expected)
    {
        answer(body);
        T result = run(std::move(operation));
        EXPECT_EQ(lastRequest(), expected);
        return result;
    }

    Task<RequestResult> send(const TargetType& target) const
    {
        return Networker::makeProvider(nullptr).request(target);
    }
    QByteArray header(const char* name) const
    {
        return server.requests().last().headers.values(name).join(" and ");
    }
};

TEST_F(Endpoints, Files)
{
    const QByteArray file = samples::file;
    const QByteArray files = page("files", file);
    EXPECT_EQ(check(api.getFile("f"), file, "GET /v1/files/f?expandFields=capabilities&service=drive").fileId,
              "f1");
    check(api.getFile("f", 5), file, "GET /rl/5/v1/files/f?expandFields=capabilities&service=drive");
    check(api.getFileList("p"), files,
          "GET /v1/files?count=2000&expandFields=capabilities&parentFileId=p&service=drive");
    check(api.getFileList("p", 5, "a+b&c=/ é"), files,
          "GET "
          "/rl/5/v1/files?count=2000&cursor=a%2Bb%26c%3D/"
          "%20%C3%A9&expandFields=capabilities&parentFileId=p&service=drive");
    check(api.checkUpload("f", "n", 9, "t", 5, false, true, false),
          R"({"fileId": "f", "uploadUrl": "u", "uploadPath": "p", "uploadQuery": "q"})",
          "POST /rl/5/v1/files/f "
          "{'autoCorrectName':true,'fileName':'n','fileSize':9,'modifiedTime':'t','overwrite':false,'service'"
          ":'drive','suffixOnDuplicate':false}");
    EXPECT_EQ(header("Content-Type"), "application/json");
    check(api.modifyFileInfo("f", "n"), file, "PATCH /v1/files/f {'fileName':'n','service':'drive'}");
    check(api.modifyFileInfo("f", {}), file, "PATCH /v1/files/f {'service':'drive'}");
    check(api.deleteFile("f"), "", "DELETE /v1/files/f?service=drive");
    check(api.createFolder("f", "n", 5), file,
          "POST /rl/5/v1/files/f/createfolder {'fileName':'n','service':'drive'}");
    check(api.move("f", "p"), "", "POST /v1/files/f/move {'service':'drive','toParentFileId':'p'}");
    check(api.rename("f", "n", 5, true), file,
          "POST /rl/5/v1/files/f/rename?suffixOnDuplicate=true {'fileName':'n','service':'drive'}");
    check(api.restorePersonalFile("f", {}, {}, false), file,
          "POST /v1/users/me/trash-files/f/restore {'service':'drive','suffixOnDuplicate':'false'}");
    check(api.restoreCollaboFile("f", "d", 5, "p", {}, true), file,
          "POST /rl/5/v1/collabo-drives/d/trash-files/f/restore "
          "{'service':'drive','suffixOnDuplicate':'true','toParentFileId':'p'}");
    check(api.restoreShareFile("f", "d", 5, {}, "n", true), file,
          "POST /rl/5/v1/share-drives/d/trash-files/f/restore "
          "{'fileName':'n','service':'drive','suffixOnDuplicate':'true'}");
    check(api.copy("f", "l", "p", "n", "k", true, false, false), file,
          "POST /v1/files/f/copy "
          "{'fileName':'n','isAsync':false,'overwrite':true,'progressKey':'k','sharedLinkId':'l','"
          "suffixOnDuplicate':false,'toParentFileId':'p'}");
    check(api.copy("f", "", "", "", "", false, false, true), file,
          "POST /v1/files/f/copy "
          "{'isAsync':true,'overwrite':false,'progressKey':'','suffixOnDuplicate':false}");

    const QByteArray key = R"({"progressKey": "k"})";
    EXPECT_EQ(
        check(api.generatingProgressKey("f"), key, "GET /v1/files/f/generate-progress-key?service=drive"),
        "k");
    check(api.generatingProgressKey("f", "l"), key,
          "GET /v1/shared-links/l/files/f/generate-progress-key?service=drive");
    EXPECT_EQ(
        check(api.getServerTime(), R"({"currentTimeInMillis": 7})", "GET /v1/server-time?service=drive"), 7);
    const auto steps =
        check(api.pathHierarchy("f"), R"({"path-hierarchy": [{"fileId": "f", "filePath": "/a"}]})",
              "GET /v1/files/f/path-hierarchy?service=drive");
    EXPECT_EQ(steps.value(0).filePath, "/a");
    const auto folders = check(
        api.getUpdateList("f", 9, "c"),
        R"({"modifiedFolders": [{"fileId": "f", "fileName": "n", "createdTimeInMillis": 1, "modifiedTimeInMillis": 2}]})",
        "GET /v1/files/f/modifiedFolders?baseTime=9&count=1000&cursor=c&service=drive");
    EXPECT_EQ(folders.value(0).modifiedTimeInMillis, 2);
}

TEST_F(Endpoints, DrivesSharesAndLocks)
{
    const QByteArray files = page("files", samples::file);
    EXPECT_EQ(check(api.shareDriveList(), page("shareDrives", samples::shareDrive),
                    "GET /v1/share-drives?service=drive")
                  .size(),
              1);
    check(api.sharedItemList("c"), page("sharedFolders", samples::sharedFolder),
          "GET /v1/shared-folders?count=100&cursor=c&service=drive");
    check(api.sharingItemList("c"), files, "GET /v1/files?collectionType=SHARE&cursor=c&service=drive");
    check(api.protectItemsList("c"), files, "GET /v1/files?collectionType=PROTECT&cursor=c&service=drive");
    check(api.collaboDrives("c"), page("collaboDrives", samples::collaboDrive),
          "GET /v1/collabo-drives?cursor=c&includeHidden=false&service=drive");
    check(send(OblenBoxAPI::sharedRootFolder("f")), "", "GET /v1/files/f/share?service=drive");
    check(send(OblenBoxAPI::sharedSubFolders("f")), "", "GET /v1/files/f/share-sub-folders?service=drive");
    check(send(OblenBoxAPI::sharedFolders("e", {}, 3, "o")), "",
          "GET /v1/shared-folders?count=3&expandFields=e&orderBy=o&service=drive");
    check(send(OblenBoxAPI::sharingFolders({}, "o")), "",
          "GET /v1/files?collectionType=SHARE&orderBy=o&service=drive");
    check(send(OblenBoxAPI::collaboDrives("e", "i", {}, {})), "",
          "GET /v1/collabo-drives?collaboDriveIds=i&expandFields=e&service=drive");

    const QByteArray lock = R"({"createdTime": "t", "lockUser": )" + samples::userInfo + '}';
    EXPECT_EQ(check(api.lockFile("5", "f"), lock, "POST /rl/5/v1/files/f/lock service=drive").lockUser.id,
              "m");
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_TRUE(check(api.unlockFile("5", "f"), "", "DELETE /rl/5/v1/files/f/lock?service=drive"));
    check(api.fileLockInfo("5", "f"), lock, "GET /rl/5/v1/files/f/lock?service=drive");
    check(api.updateProtect("5", "f", true), "", "POST /rl/5/v1/files/f/protect service=drive");
    check(api.updateProtect("5", "f", false), "", "POST /rl/5/v1/files/f/unprotect service=drive");
}

TEST_F(Endpoints, TheAccount)
{
    EXPECT_EQ(check(api.getUserInfo({}), samples::user, "GET /v1/users/me?service=drive").userId, "u1");
    check(api.getUserInfo({"userDetail", "theme"}), samples::user,
          "GET /v1/users/me?expandFields=userDetail%2Ctheme&service=drive");
    EXPECT_TRUE(
        check(api.checkDrive("u"), R"({"isDriveUser": true})", "GET /v1/user/u/check-drive?service=drive"));
    check(api.getQuota({"trash"}), R"({"total": 3, "unused": 2, "used": 1})",
          "GET /v1/users/me/quota?expandFields=trash&service=drive");
    check(api.modifyInfo(fromJson<Drive>(samples::drive)), samples::user,
          "PATCH /v1/users/me {'drive':'" + jsonText(parseJson(samples::drive)).replace('"', "\\'")
              + "','service':'drive'}");
    EXPECT_EQ(check(api.getToken(), R"({"returnMessage": "no", "data": "code", "returnCode": "9"})",
                    "GET /a/login/transfer/getCode"),
              "code");
    const auto sessions = check(api.getSessionsList(),
                                R"({"clients": [{"clientKey": "k", "clientIp": "i", "loggedInTime": "t"}]})",
                                "GET /v1/addon-clients?service=drive");
    EXPECT_EQ(sessions.clients, (QList{ClientSession{"k", "i", "t"}}));

    const QByteArray kicked = R"({"kickedOutClientKeys": ["k"]})";
    check(api.kickoutClient("k", {}), kicked,
          "POST /v1/addon-clients/kick-out {'clientKey':'k','service':'drive'}");
    check(api.kickoutClient({}, "k"), kicked,
          "POST /v1/addon-clients/kick-out {'excludedClientKey':'k','service':'drive'}");
    const auto acl = check(
        api.checkAcl(), R"({"checkResult": true, "domainAclYn": "Y", "userIp": "i", "macAddress": "m"})",
        "GET /auth/v1/domain-acl/user/check?macAddress="
            + QUrl::toPercentEncoding(Device::deviceMacAddress().join(',')) + "&service=drive");
    EXPECT_TRUE(acl.isDomainAclEnabled());
}

TEST_F(Endpoints, NotificationsBannersStatisticsAndLogs)
{
    const QByteArray history =
        R"({"code": 9, "message": "m", "lastReadNotificationNo": 1, "notificationList": [)"
        + samples::notification + "]}";
    check(api.getAllNotifications({.pagingCount = 20, .filterNewNotification = true}), history,
          "POST /servicenoti/client/noti/getAllHistory "
          "{'appType':3,'filterNewNotification':true,'pagingCount':20,'service':'drive'}");
    using enum NotificationServiceType;
    check(
        api.getServiceNotifications(
            {.serviceTypeList = {admin, drive}, .beforeNotificationNo = 8, .pagingCount = 20}),
        history,
        "POST /servicenoti/client/noti/getServiceHistory "
        "{'appType':3,'beforeNotificationNo':8,'pagingCount':20,'service':'drive','serviceTypeList':[1,7]}");
    const auto sections =
        check(api.getBanner(), R"({"data": [{"type": "S_BR", "banners": [)" + samples::banner + "]}]}",
              "GET /guidance/guidance-api/v1.0/api/banner/get?service=drive");
    EXPECT_EQ(sections.value(0).banners.value(0).slotId, "PDE");

    EXPECT_EQ(
        check(api.sendLog("S", "D", "F", "/logs/a b.zip", "bytes"), R"({"result": {"resourceCid": "c"}})",
              "PUT /k/brisolt/r/S_D/Velmarch-PC/F?resourceName=a%20b.zip&service=drive&writeMode=overwrite "
              "bytes"),
        server.url("/k/brisolt/r/S_D/Velmarch-PC/F/download.api"));

    check(api.sendMotticks("tray.open", "a=1; b=2", "6.1"), "", "GET /cc?a=tray.open&m=0&service=drive");
    EXPECT_EQ(header("Cookie"), "a=1; b=2");
    EXPECT_EQ(header("Referer"), CommonConstants::Mottick::motticksREF);
    EXPECT_EQ(header("Host"), server.host());
    EXPECT_EQ(header("User-Agent"), Device::userAgent());

    const BrannicRequestBuilder builder{BrannicConstants::AppConfig::current(), false, "9.9"};
    const BrannicRequest request =
        builder.request({builder.screenEvent("action", "tray", "icon", "sysmenu")});
    check(api.sendBrannic(request, "9.9"), "",
          "POST /brannic/api/v1/vantorel-desktop/event " + toJson(request).replace('"', '\''));
    EXPECT_EQ(header("User-Agent"), BrannicDeviceInfo::getUserAgent("9.9"));
    EXPECT_EQ(header("Content-Type"), "application/json; charset=UTF-8");
}

TEST_F(Endpoints, AnIdCannotChangeTheRequest)
{
    for (const auto& [id, onTheWire] : {std::pair{"../users/me", "..%2Fusers%2Fme"},
                                        {"a?b#c", "a%3Fb%23c"},
                                        {"%2e%2e", "%252e%252e"},
                                        {"a b\r\né", "a%20b%0D%0A%C3%A9"},
                                        {"QUJD==@:+,;!$&()*~._-", "QUJD==@:+,;!$&()*~._-"}})
        check(api.deleteFile(id), "", QString("DELETE /v1/files/") + onTheWire + "?service=drive");

    const qsizetype sent = server.requests().size();
    for (const char* id : {"", ".", ".."}) {
        EXPECT_EQ(outcomeOf(api.deleteFile(id)), "requestMapping(Error)");
        EXPECT_EQ(outcomeOf(api.lockFile(id, "f")), "undefined: Failed to parse error");
    }
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(Endpoints, EveryRequestNamesTheClientAndCarriesTheCurrentCookies)
{
    answer("");
    toCookieStorage("session=1; Secure\nforeign=2; Domain=.example.com");
    updateServerPhase(api);
    run(api.deleteFile("f"));
    EXPECT_EQ(header("User-Agent"), Device::userAgent());
    EXPECT_EQ(header("x-addon-client-key"), Device::clientKey());
    EXPECT_EQ(header("Cookie"), "session=1");

    const auto other = std::make_shared<CookieStorage>();
    other->setCookie(toCookies("session=3").first());
    Logger::setErrorLogRecordingEnabled(true); // for the detailed line about the cookies
    api.reloadCookies(other);
    run(api.deleteFile("f"));
    EXPECT_EQ(header("Cookie"), "session=3");
    EXPECT_TRUE(logText().contains("Update APIs with new cookies: 1"));
}

TEST_F(Endpoints, ACallGoesToTheHostOfTheConfigurationThatItStartedWith)
{
    answer("");
    auto earlier = api.move("f", "p");
    api.update({.domainType = DomainType::gorsay});
    EXPECT_EQ(outcomeOf(std::move(earlier)), "ok");
    EXPECT_EQ(outcomeOf(api.move("f", "p")), "requestMapping(DeploymentError)");

    Deployment deployment = Deployment::current();
    deployment.domains["gorsay"].api = server.host().replace("localhost", "127.0.0.1");
    Deployment::setCurrent(deployment);
    run(api.move("f", "p"));
    EXPECT_EQ(header("Host"), deployment.domains["gorsay"].api);
}

TEST(Hosts, FollowThePhaseAndTheDomain)
{
    Deployment::setCurrent({.phase = 1,
                            .domains = {{"dalvenor", {"auth", "api"}}, {"mirtale", {"auth.m", "api.m"}}},
                            .statistics = "clicks",
                            .eventLog = "events",
                            .stagingEventLog = "test-events",
                            .notice = "notice",
                            .storage = "storage"});
    const auto hosts = [](const ServerConfiguration& config) {
        QStringList names;
        for (TargetType target :
             {OblenBoxAPI::serverTime(), AuthAPI::getToken(), OblenBoxAPI::sendMotticks("", ""),
              OblenBoxAPI::sendBrannic({}, ""), OblenBoxAPI::sendLog("", "", "", "", ""),
              OblenBoxAPI::getBanner(), OblenBoxAPI::checkAcl(), OblenBoxAPI::getAllNotifications({}),
              OblenBoxAPI::getServiceNotification({})}) {
            target.config = config;
            names << target.baseURL().remove("https://");
        }
        names.removeDuplicates();
        return names.join(' ');
    };
    EXPECT_EQ(hosts({ServerPhase::real}), "api auth clicks events storage stage-notice");
    EXPECT_EQ(hosts({ServerPhase::stage}), "stage-api stage-auth stage-clicks events storage stage-notice");
    EXPECT_EQ(hosts({ServerPhase::alpha, DomainType::mirtale}),
              "alpha-api.m alpha-auth.m alpha-clicks test-events storage stage-notice");
}

TEST(Hosts, AnUnknownStoredPhaseChangesNothing)
{
    using enum ServerPhase;
    const ServerConfiguration before{stage, DomainType::gorsay, 5};
    const std::tuple<std::optional<int>, ServerPhase, ServerConfiguration> cases[]{
        {std::nullopt, real, {real, DomainType::dalvenor, 14102}},
        {0, alpha, {alpha, DomainType::dalvenor, 14102}},
        {5, real, before},
        {-1, real, before},
    };
    for (const auto& [stored, loaded, after] : cases) {
        Deployment::setCurrent({.phase = stored});
        Networker::shared().update(ServerConfiguration{stage, DomainType::gorsay});
        Networker::shared().update(5);
        updateServerPhase(Networker::shared());
        EXPECT_EQ(loadServerPhase(), loaded);
        EXPECT_EQ(Networker::shared().config(), after);
    }
}

} // namespace
} // namespace vantorel::test
