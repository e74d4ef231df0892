#include "Common/Deployment.h"
#include "tests/support/TestServer.h"
#include "tests/tray/TrayFixture.h"
#include "toolkit/Layout.h"
#include "tray/BannerViewModel.h"
#include "tray/BannerWebView.h"

#include <QUrlQuery>

#include <atomic>
#include <semaphore>

namespace vantorel::test {
namespace {

constexpr auto kBannerPath = "/guidance/guidance-api/v1.0/api/banner/get";

Banner slim(const QString& url, const std::optional<QString>& revision = "1", const QString& slot = "PDE")
{
    return {.url = url, .slotId = slot, .revision = revision};
}

struct TrayBanner : TrayFixture {
    TrayBanner()
    {
        Deployment deployment = Deployment::current();
        deployment.webAuth = "auth.test";
        Deployment::setCurrent(deployment);
        server.answer("GET", "/a/login/transfer/getCode",
                      {.body = R"({"returnMessage":"","returnCode":"0","data":"code"})"});
    }

    void publish(const QList<BannerSection>& sections)
    {
        server.answer("GET", kBannerPath, {.body = jsonText(QJsonObject{{"data", encode(sections)}})});
    }

    /// Answers the address on show once the fetch has ended, which it does by collapsing the banner.
    QString fetch(const LoginInfo& login = loginOf("ada"))
    {
        banner.shouldUseMaxHeight.set(true);
        banner.fetchBanner(login);
        EXPECT_TRUE(waitFor([this] { return !banner.shouldUseMaxHeight.get(); }));
        return banner.hasSlimBanner.get() ? banner.bannerURL()->toString() : "none";
    }

    QString openedTarget(int index) const
    {
        return QByteArray::fromBase64(
            QUrlQuery(QUrl(desktop.opened().value(index))).queryItemValue("redirectUrl").toLatin1());
    }

    TestServer server;
    BannerViewModel banner;
};

TEST_F(TrayBanner, IsTheFirstTrayBannerOfTheFirstSlimSection)
{
    const std::pair<QList<BannerSection>, const char*> cases[] = {
        {{{"BIG", {slim("https://a.test/")}},
          {"S_BR",
           {slim("https://b.test/", "1", "WEB"), slim("https://c.test/p?x=1#top"), slim("https://d.test/")}}},
         "https://c.test/p?language=en_US#top"},
        {{}, "none"},
        {{{"S_BR", {}}, {"S_BR", {slim("https://a.test/")}}}, "none"},
        {{{"S_BR", {slim("https://a.test/", std::nullopt)}}}, "none"},
        {{{"S_BR", {slim("https://a b/"), slim("https://a.test/")}}}, "none"},
    };
    for (const auto& [sections, expected] : cases) {
        publish(sections);
        EXPECT_EQ(fetch(), expected);
    }

    publish({{"S_BR", {slim("https://a.test/")}}});
    for (const auto& [language, code] : {std::pair{"ko", "ko_KR"}, {"ja", "ja_JP"}, {"zh-Hant", "en_US"}}) {
        setAppLanguage(language);
        EXPECT_EQ(fetch(), QString("https://a.test/?language=") + code);
    }

    server.answer("GET", kBannerPath, {.status = 500});
    EXPECT_EQ(fetch(), "none");
    EXPECT_TRUE(logText().contains("Error fetching banners: "));
}

TEST_F(TrayBanner, StaysClosedForItsRevisionAndItsUserAndKeepsNoCookie)
{
    publish({{"S_BR", {slim("https://a.test/", "1")}}});
    ASSERT_NE(fetch(), "none");
    banner.closeBanner(false);
    ASSERT_NE(fetch(), "none");
    banner.closeBanner(true);
    EXPECT_FALSE(banner.hasSlimBanner.get());

    banner.reset();
    EXPECT_EQ(fetch(), "none");
    EXPECT_NE(fetch(loginOf("bob")), "none");
    publish({{"S_BR", {slim("https://a.test/", "1"), slim("https://b.test/", "2")}}});
    EXPECT_EQ(fetch(), "https://b.test/?language=en_US");

    const QString record = Defaults::standard().string("ada").value_or("");
    EXPECT_TRUE(record.contains("bannerRevision"));
    EXPECT_FALSE(record.contains("secret-cookie") || record.contains("OBLEN_TE_LOC"));
}

TEST_F(TrayBanner, AnAnswerThatComesAfterTheLogoutShowsNothing)
{
    publish({{"S_BR", {slim("https://a.test/")}}});
    server.hold();
    banner.fetchBanner(loginOf("ada"));
    ASSERT_EVENTUALLY(!server.requests(kBannerPath).isEmpty());
    banner.reset();
    banner.fetchBanner(loginOf(""));
    server.release();

    BannerViewModel later;
    later.fetchBanner(loginOf("ada"));
    ASSERT_EVENTUALLY(later.hasSlimBanner.get());
    EXPECT_FALSE(banner.hasSlimBanner.get());
    EXPECT_TRUE(logText().contains("Cannot fetch banner: userID is empty"));
}

TEST_F(TrayBanner, TakesTheLastOfABurstOfHeightsAndNoneAfterClosing)
{
    Scheduler::shared().freeze();
    banner.shouldUseMaxHeight.changes().subscribe(&viewModel,
                                                  [this](bool isTall) { sent << (isTall ? "64" : "48"); });
    for (const bool hasScroll : {true, false, true}) {
        banner.updateScrollIndicator(hasScroll);
        Scheduler::shared().advance(99ms);
    }
    EXPECT_THAT(sent, IsEmpty());
    Scheduler::shared().advance(1ms);

    banner.updateScrollIndicator(true);
    banner.closeBanner(false);
    Scheduler::shared().advance(1s);
    EXPECT_THAT(sent, ElementsAre("64", "48"));
}

TEST_F(TrayBanner, ADoubleClickOpensALinkOnceWithTheCurrentLoginOnlyOnTheServicesOwnHosts)
{
    const QString own = "https://" + Deployment::current().web;
    Scheduler::shared().freeze();
    publish({{"S_BR", {slim(own + "/banner")}}});
    fetch(loginOf("ada", "old"));
    SlimBannerWebViewCoordinator coordinator(banner, app);
    const CommonWebViewConfig page = coordinator.config();

    signIn(loginOf("ada", "new"));
    page.onNewWindow(QUrl(own + "/link"));
    page.onNewWindow(QUrl(own + "/again"));
    ASSERT_EVENTUALLY(desktop.opened().size() == 1);
    Scheduler::shared().advance(300ms);
    page.onNewWindow({});
    ASSERT_EVENTUALLY(desktop.opened().size() == 2);
    Scheduler::shared().advance(300ms);
    page.onNewWindow(QUrl("javascript:alert(1)"));
    EXPECT_TRUE(logText().contains("No navigation URL found for banner"));
    // Any frame of the banner may ask for a window: another site gets the address, never the login.
    Scheduler::shared().advance(300ms);
    page.onNewWindow(QUrl("https://link.test/?to=" + Deployment::current().web));
    ASSERT_EVENTUALLY(desktop.opened().size() == 3);

    EXPECT_EQ(QUrl(desktop.opened().first()).host(), "new-auth.test");
    EXPECT_EQ(openedTarget(0), own + "/link");
    EXPECT_EQ(openedTarget(1), own + "/banner?language=en_US");
    EXPECT_EQ(desktop.opened().value(2), "https://link.test/?to=" + Deployment::current().web);
    EXPECT_EQ(server.requests("/a/login/transfer/getCode").size(), 2);
    EXPECT_EQ(app.events, std::vector(4, BrannicEventType::trayBannerTextClick));

    banner.reset();
    EXPECT_FALSE(banner.hasSlimBanner.get());
    banner.handleBannerNavigation(QUrl(own + "/link"));
    EXPECT_TRUE(logText().contains("No login info available for banner navigation"));
}

TEST_F(TrayBanner, ARealPageLoadsWhenSeenGrowsAndClosesItselfAndAnErrorClosesOnlyForNow)
{
    // The page loads in another process, whose work the event loop does not see: so each request tells
    // whether the banner was on the screen when it came.
    const auto isShown = std::make_shared<std::atomic<bool>>(false);
    const auto wasAskedUnseen = std::make_shared<std::atomic<bool>>(false);
    server.handle("GET", "/banner", [isShown, wasAskedUnseen](const auto&) {
        if (!*isShown)
            *wasAskedUnseen = true;
        return TestServer::Answer{.body = R"(<!doctype html><div style="height: 60px">News</div>
        <script>fetch("/close").then(() => driveapp.close())</script>)",
                                  .headers = {{"Content-Type", "text/html"}}};
    });
    const auto mayClose = std::make_shared<std::binary_semaphore>(0);
    server.handle("GET", "/close", [mayClose](const auto&) {
        (void)mayClose->try_acquire_for(60s);
        return TestServer::Answer{};
    });
    publish({{"S_BR", {slim(server.url("/banner"))}}});

    fetch();
    auto* view = new BannerWebView(banner, app);
    Panel tray({}, column({}, {view, stretch()}));
    tray.resize(400, 200);
    settle();
    *isShown = true;
    tray.show();
    const auto* page = view->findChild<CommonWebView*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), QSize(352, 48));
    ASSERT_EVENTUALLY(page->height() == 64);
    EXPECT_FALSE(*wasAskedUnseen);

    mayClose->release();
    ASSERT_EVENTUALLY(!view->isVisible());
    EXPECT_FALSE(view->findChild<CommonWebView*>());
    EXPECT_THAT(app.events, ElementsAre(BrannicEventType::trayBannerClose));
    EXPECT_EQ(fetch(), "none");

    publish({{"S_BR", {slim("file:///etc/passwd", "2")}}});
    fetch();
    ASSERT_EVENTUALLY(textsOf(view) == QStringList(localized("web_error_bad_address")));
    click(view, "Close");
    ASSERT_EVENTUALLY(!view->isVisible());
    EXPECT_NE(fetch(), "none");
}

} // namespace
} // namespace vantorel::test
