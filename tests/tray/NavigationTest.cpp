#include "Common/Deployment.h"
#include "tests/support/TestServer.h"
#include "tests/tray/TrayFixture.h"
#include "tray/NavigationViewModel.h"

#include <QDir>

namespace vantorel::test {
namespace {

using WebPage = NavigationViewModel::WebPage;

constexpr auto kCodePath = "/a/login/transfer/getCode";

QString transferPage(const QString& host, const QByteArray& target, const QString& code)
{
    return "https://" + host + "/login/web/transferByCode?redirectUrl=" + target.toBase64() + "&code=" + code;
}

struct Navigation : TrayFixture {
    Navigation() { usePhase(std::nullopt); }

    static void usePhase(std::optional<int> phase)
    {
        Deployment deployment = Deployment::current();
        deployment.phase = phase;
        deployment.web = "web.test";
        deployment.webAuth = "auth.test";
        deployment.contact = "contact.test";
        deployment.help = "help.test:8443";
        Deployment::setCurrent(deployment);
    }

    void answerWithCode()
    {
        server.answer("GET", kCodePath,
                      {.body = R"({"returnMessage":"","returnCode":"0","data":"c0de&x=#1"})"});
    }

    QString nextOpened()
    {
        return waitFor([this] { return desktop.opened().size() > seen; }) ? desktop.opened().at(seen++) : "";
    }

    TestServer server;
    NavigationViewModel navigation;
    qsizetype seen = 0;
};

TEST_F(Navigation, APageOpensThroughTheTransferPageOnlyWithALogin)
{
    answerWithCode();
    for (const auto& [page, target] : {std::pair{WebPage::home, "https://web.test"},
                                       {WebPage::trash, "https://web.test/drive/web/trash"},
                                       {WebPage::mySettings, "https://web.test/settings/my"}}) {
        navigation.openWebPage(page, loginOf("ada"));
        EXPECT_EQ(nextOpened(), transferPage("kr1-auth.test", target, "c0de%26x%3D%231"));
        navigation.openWebPage(page);
        EXPECT_EQ(nextOpened(), target);
    }
    EXPECT_EQ(server.requests(kCodePath).size(), 3);
    EXPECT_FALSE(logText().contains("c0de"));
    // Only the pages that carry a code pass through a file.
    EXPECT_EQ(desktop.handedOver().filter("file://").size(), 3);
    EXPECT_FALSE(desktop.handedOver().join(' ').contains("c0de"));
}

TEST_F(Navigation, EachHostSpellsThePhaseItsOwnWayAndAFailedCodeStopsNothing)
{
    // Any refusal will do, and with this host there is one in every phase without asking a name server.
    Deployment deployment = Deployment::current();
    deployment.domains.first().auth = "not a host";
    Deployment::setCurrent(deployment);

    for (const auto& [phase, web, contact, auth] :
         {std::tuple{0, "https://alpha.web.test", "https://alpha-contact.test", "kr1-alpha-auth.test"},
          {1, "https://stage.web.test", "https://stage.contact.test", "kr1-stage-auth.test"},
          {2, "https://web.test", "https://contact.test", "kr1-auth.test"}}) {
        usePhase(phase);
        navigation.openPersonalInfo(std::nullopt);
        navigation.openWebPage(WebPage::home, loginOf("ada"));
        EXPECT_EQ(nextOpened(), transferPage(auth, web, ""));
        navigation.openPersonalInfo(loginOf("ada"));
        EXPECT_EQ(nextOpened(), transferPage(auth, contact + QByteArray("/v2/personal-info-settings"), ""));
    }
}

TEST_F(Navigation, OnlyThePagesOfTheDeploymentsOwnHostsOpenSignedIn)
{
    answerWithCode();
    const std::pair<const char*, bool> cases[] = {
        {"https://web.test/drive/web/trash", true},
        {"https://CONTACT.test/v2", true},
        {"https://help.test:8443/help?lang=ja", true},
        {"https://evil.example/?x=web.test", false},
        {"https://evil.example/#web.test", false},
        {"https://web.test.evil.example/", false},
        {"https://evilweb.test/", false},
        {"https://web.test@evil.example/", false},
        {"https://user@web.test/", false},
        {"https://help.test/", false},
        {"http://web.test/", false},
        {"https://alpha.web.test/", false},
    };
    for (const auto& [target, isSigned] : cases) {
        navigation.openWithTransferCode(QUrl(target), loginOf("ada"));
        const QString expected =
            isSigned ? transferPage("kr1-auth.test", QUrl(target).toEncoded(), "c0de%26x%3D%231")
                     : QUrl(target).toEncoded();
        EXPECT_EQ(nextOpened(), expected) << target;
    }
    EXPECT_EQ(server.requests(kCodePath).size(), 3);
    EXPECT_EQ(desktop.handedOver().filter("file://").size(), 3);
}

TEST_F(Navigation, ALocationThatIsNoHostLabelGetsNoCode)
{
    answerWithCode();
    for (const char* location : {"evil.test/", "evil.test#", "a@b", "a.b", "é", "-a", ""})
        navigation.openWebPage(WebPage::home, loginOf("ada", location));
    navigation.openWebPage(WebPage::home, loginOf("ada", "jp-2"));

    EXPECT_EQ(QUrl(nextOpened()).host(), "jp-2-auth.test");
    EXPECT_EQ(server.requests(kCodePath).size(), 1);
    EXPECT_EQ(logText().count("the location cookie"), 7);
}

TEST_F(Navigation, ACodeThatComesAfterTheLogoutSignsNobodyIn)
{
    answerWithCode();
    server.hold();
    navigation.openWebPage(WebPage::home, loginOf("ada", "old"));
    ASSERT_EVENTUALLY(!server.requests(kCodePath).isEmpty());
    navigation.cancelTransfers();
    server.release();

    navigation.openWebPage(WebPage::home, loginOf("bob", "new"));
    EXPECT_EQ(QUrl(nextOpened()).host(), "new-auth.test");
    EXPECT_EQ(desktop.opened().size(), 1);
}

TEST_F(Navigation, TheDriveIsRevealedOrTheReasonIsLogged)
{
    const LoginInfo login = loginOf("ada");
    navigation.openFinder(std::nullopt);
    EXPECT_FALSE(logText().contains("Click openFinder"));
    navigation.openFinder(login);
    EXPECT_TRUE(logText().contains("Noo manager"));

    SyncDomains::add(login.domain());
    QDir().rmdir(login.domain().folder());
    navigation.openFinder(login);
    EXPECT_TRUE(logText().contains("No visible URL for root container"));
    EXPECT_THAT(desktop.opened(), IsEmpty());

    QDir().mkpath(login.domain().folder());
    navigation.openFinder(login);
    EXPECT_EQ(nextOpened(), folderUrl().section('/', 0, -2));
}

} // namespace
} // namespace vantorel::test
