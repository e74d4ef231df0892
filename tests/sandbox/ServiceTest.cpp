#include "Networker/CookieText.h"
#include "Networker/Networker.h"
#include "Parlowe/NoticeItem.h"
#include "tests/sandbox/SandboxTest.h"

namespace vantorel::test {
namespace {

using Service = SandboxTest;

constexpr auto kUser = "/v1/users/me";
constexpr auto kRefresh = "/login/desktop/refresh";
const QJsonObject kDevice{{"deviceKey", "device"}};

TEST_F(Service, AdmitsOnlyTheCookieOfALiveSession)
{
    const QJsonObject guess{{"account", sandbox.account().userId},
                            {"password", sandbox.account(1).password},
                            {"deviceKey", "device"}};
    EXPECT_EQ(statusOf("/login/desktop", {}, guess), 401);

    const QString cookie = signIn();
    EXPECT_EQ(statusOf(kUser, cookie), 200);
    for (const QString& bad : QStringList{"", "NEO_SES=", "NEO_SES=guess", 'X' + cookie, cookie + '0'}) {
        for (const char* path : {kUser, "/v1/files?parentFileId=root", "/banner/on"})
            EXPECT_EQ(statusOf(path, bad), 401) << path;
        EXPECT_EQ(statusOf(kRefresh, bad, kDevice), 401);
    }

    sandbox.run({"expire"});
    EXPECT_EQ(statusOf(kUser, cookie), 401);
    EXPECT_EQ(statusOf(kRefresh, cookie, QJsonObject{{"deviceKey", "another"}}), 401);
    const QString fresh = sessionCookie(run(request(kRefresh, cookie, kDevice)));
    EXPECT_EQ(statusOf(kUser, fresh), 200);
    EXPECT_EQ(statusOf(kUser, cookie), 401);

    EXPECT_EQ(statusOf("/logout", fresh, QJsonObject()), 200);
    EXPECT_EQ(statusOf(kRefresh, fresh, kDevice), 401);
}

TEST_F(Service, WritesTheBannerInTheLanguageAskedFor)
{
    const QString cookie = signIn();
    for (const auto& [code, language] : {std::pair{"ko_KR", "ko"},
                                         {"ja_JP", "ja"},
                                         {"zh_CN", "zh-Hans"},
                                         {"zh_TW", "zh-Hant"},
                                         {"en_US", "en"},
                                         {"fr_FR", "en"},
                                         {"zh", "en"}}) {
        const HttpResponse page = run(request(QString("/banner/on?language=") + code, cookie));
        EXPECT_TRUE(page.data.contains(QString(R"(<html lang="%1")").arg(language).toUtf8())) << code;
        EXPECT_TRUE(page.data.contains(QString(R"(<p class="%1">)").arg(language).toUtf8())) << code;
    }
}

TEST_F(Service, WritesItsOwnNoticesInTheLanguageAskedForAndOthersAsGiven)
{
    sandbox.run({"notice"});
    sandbox.run({"notice", "Moved to a new office"});
    sandbox.run({"update", "optional"});
    for (const auto& [code, maintenance, update] :
         {std::tuple{"ko_KR", "이번 주 토요일 정기 점검 안내", "Vantorel %1 출시"},
          {"zh_TW", "本週六系統維護通知", "Vantorel %1 現已推出"},
          {"en_US", "Scheduled maintenance this Saturday", "Vantorel %1 is available"},
          {"fr_FR", "Scheduled maintenance this Saturday", "Vantorel %1 is available"}}) {
        const auto list = parseJson(run(request(QString(NoticeList::path) + "?language=" + code)).data)
                              .toObject()
                              .value("notices")
                              .toArray();
        QStringList titles;
        for (const QJsonValue notice : list)
            titles << notice["title"].toString();
        const QString version = list.first()["update"]["version"].toString();
        EXPECT_EQ(titles, QStringList({QString(update).arg(version), "Moved to a new office", maintenance}))
            << code;
    }
}

TEST_F(Service, KeepsSessionsAndConditionsAcrossARestart)
{
    const QString cookie = signIn();
    sandbox.run({"restrict"});
    sandbox.run({"kill", "service"});
    EXPECT_THROW(statusOf(kUser, cookie), HttpError);

    sandbox.run({"start", "service"});
    EXPECT_EQ(statusOf(kUser, cookie), 403);
    sandbox.run({"unrestrict"});
    EXPECT_EQ(statusOf(kUser, cookie), 200);
}

TEST_F(Service, HoldsTheAnswersToOnePathAlone)
{
    const QString cookie = signIn();
    sandbox.run({"hold", kUser});
    int status = 0;
    TaskScope scope;
    scope.launch([](Task<HttpResponse> answer, int* result) -> Task<> {
        *result = (co_await answer).statusCode;
    }(request(kUser, cookie), &status));

    ASSERT_EVENTUALLY(sandbox.requests(kUser).size() == 1);
    EXPECT_EQ(sandbox.requests(kUser).first().account, sandbox.account().userId);
    EXPECT_EQ(statusOf("/v1/users/me/quota", cookie), 200);
    EXPECT_EQ(status, 0);
    sandbox.run({"release"});
    ASSERT_EVENTUALLY(status == 200);
}

TEST_F(Service, KicksOutOnlyTheOtherSessionsOfTheAccount)
{
    const QString stranger = signIn(1, "stranger");
    const QString laptop = signIn(0, "laptop");
    toCookieStorage(signIn());
    sandbox.run({"devices", "2"});
    EXPECT_EQ(run(Networker::shared().getSessionsList()).clients.size(), 4);

    EXPECT_EQ(run(Networker::shared().kickoutClient({}, "device")).kickedOutClientKeys.size(), 3);
    EXPECT_EQ(run(Networker::shared().getSessionsList()).clients.size(), 1);
    EXPECT_EQ(statusOf(kUser, laptop), 401);
    EXPECT_EQ(statusOf(kUser, stranger), 200);
}

TEST_F(Service, SignsABrowserInOnceForEachCode)
{
    toCookieStorage(signIn());
    const QString page =
        "/login/web/transferByCode?code=" + *run(Networker::shared().getToken()) + "&redirectUrl=";
    const auto visit = [&] {
        const HttpSession browser{.extraCa = Deployment::current().extraCa,
                                  .cookieStorage = std::make_shared<CookieStorage>()};
        const QUrl url(address(page + address("/drive/web/trash").toUtf8().toBase64()));
        return run(browser.send({.url = url})).data.toStdString();
    };
    EXPECT_EQ(statusOf(page + QByteArray("https://example.com/").toBase64(), {}), 400);
    EXPECT_THAT(visit(), testing::HasSubstr(sandbox.account().name.toStdString()));
    EXPECT_THAT(visit(), testing::HasSubstr("Not signed in"));
}

TEST_F(Service, LetsNoIdLeadOutOfTheDrive)
{
    const QByteArray id = QByteArray("../../sessions.json").toBase64(QByteArray::OmitTrailingEquals);
    EXPECT_EQ(statusOf("/download/" + id, signIn()), 400);
}

} // namespace
} // namespace vantorel::test
