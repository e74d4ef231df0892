#include "toolkit/CommonWebView.h"

#include "Common/Deployment.h"
#include "Common/Localization.h"
#include "Networker/CookieText.h"
#include "Platform/http/CookieStorage.h"
#include "Sandbox/base/ReservedPort.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QSslConfiguration>

namespace vantorel {
namespace {

using namespace test;
using namespace testing;

bool isEngineLoaded()
{
    return readFile("/proc/self/maps").contains("WebEngine");
}

class WebPage : public Test {
protected:
    // Containers rarely allow what the engine's own sandbox needs.
    WebPage() { qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); }

    void serve(const QString& path, const QByteArray& html, HttpHeaders headers = {})
    {
        headers.add("Content-Type", "text/html");
        server.answer("GET", path,
                      {.body = "<!doctype html><body style='margin:0'>" + html, .headers = headers});
    }

    /// The page's `say(x)` ends up in `messages`.
    void open(const QString& url, CommonWebViewConfig config = {})
    {
        config.url = QUrl(url);
        config.messageHandlerName = "test";
        config.onMessage = [this](const QJsonValue& body) { messages << body.toString("null"); };
        config.scripts << UserScript{
            "window.say = body => window.webkit.messageHandlers.test.postMessage(body)",
            UserScript::InjectionTime::documentStart, false};
        view = std::make_unique<CommonWebView>(config);
        view->resize(400, 40);
        view->show();
    }

    QByteArray cookiesSentTo(const QString& path)
    {
        return server.requests(path).last().headers.value("Cookie").value_or("");
    }

    TestServer server;
    QStringList messages;
    std::unique_ptr<CommonWebView> view;
};

TEST_F(WebPage, TheEngineIsNotLoadedForAPageThatNobodySees)
{
    const CommonWebView hidden({.url = QUrl(server.url("/"))});
    for (const char* address :
         {"", "file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", "https:"}) {
        open(address);
        settle();
        EXPECT_EQ(view->errorText(), localized("web_error_bad_address")) << address;
    }
    dropWebData();
    EXPECT_FALSE(isEngineLoaded());

    open(server.url("/"));
    ASSERT_EVENTUALLY(isEngineLoaded());
}

TEST_F(WebPage, WithoutTheEngineItsPlaceSaysSo)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + "/../lib")) {
        open(server.url("/"));
        ASSERT_EVENTUALLY(view->errorText() == localized("web_error_no_engine"));
        return;
    }
    // The plugin is looked for beside the program, so a copy of this program elsewhere has none.
    const QString copy = QDir::home().filePath("bin/program");
    QDir::home().mkdir("bin");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    EXPECT_EQ(QProcess::execute(copy, {"--gtest_filter=WebPage.WithoutTheEngineItsPlaceSaysSo"}), 0);
}

TEST_F(WebPage, IsSignedInFromItsFirstRequestAndLeavesNothingAfterLogout)
{
    for (const char* cookie : {"session=s3cret; Secure; HttpOnly; Path=/", "location=kr; Path=/"})
        CookieStorage::shared()->accept(cookie, QUrl(server.url("/")));
    CookieStorage::shared()->accept("foreign=1", QUrl("https://other.example/"));
    serve("/", "<script>say(localStorage.kept ?? 'empty'); localStorage.kept = 's3cret'</script>",
          {{"Set-Cookie", "own=s3cret; Max-Age=9999"}, {"Cache-Control", "max-age=9999"}});
    open(server.url("/"));
    ASSERT_EVENTUALLY(messages.size() == 1);
    EXPECT_THAT(QString(cookiesSentTo("/")).split("; "),
                UnorderedElementsAre("session=s3cret", "location=kr"));

    CookieStorage::shared()->clear();
    dropWebData();
    open(server.url("/"));
    ASSERT_EVENTUALLY(messages.size() == 2);
    EXPECT_THAT(messages, ElementsAre("empty", "empty"));
    EXPECT_EQ(server.requests("/").size(), 2);
    EXPECT_EQ(cookiesSentTo("/"), "");
    for (QDirIterator file(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         file.hasNext();)
        EXPECT_FALSE(readFile(file.next()).contains("s3cret")) << qPrintable(file.filePath());
}

TEST_F(WebPage, APageScriptReadsNoCookieThatTheServiceKeptFromIt)
{
    Deployment deployment = Deployment::current();
    deployment.domains["dalvenor"].cookieDomain = QUrl(server.url("/")).host();
    Deployment::setCurrent(deployment);
    toCookieStorage("session=s3cret; Path=/; Secure; HttpOnly; SameSite=Strict\n"
                    "strict=1; Path=/; SameSite=Strict\nlocation=kr; Path=/; Secure");
    serve("/", "<script>say(document.cookie)</script>");
    open(server.url("/"));
    ASSERT_EVENTUALLY(messages.size() == 1);
    EXPECT_THAT(messages.first().split("; "), UnorderedElementsAre("strict=1", "location=kr"));
    EXPECT_THAT(QString(cookiesSentTo("/")).split("; "),
                UnorderedElementsAre("session=s3cret", "strict=1", "location=kr"));
}

TEST_F(WebPage, ACookieThatTheEngineRefusesDoesNotKeepThePageAway)
{
    CookieStorage::shared()->accept("__Host-insecure=1; Path=/x", QUrl(server.url("/")));
    serve("/", "<script>say('here')</script>");
    open(server.url("/"));
    ASSERT_EVENTUALLY(messages.contains("here"));
}

TEST_F(WebPage, EveryFrameCanPostAMessageOfAFewWordsAndAMessageMayDeleteTheView)
{
    serve("/frame", "<script>say(null)</script>");
    serve("/", "<script>alert('ignored'); say('main ' + Object.keys(webkit.messageHandlers))</script><iframe "
               "src=/frame>");
    open(server.url("/"));
    ASSERT_EVENTUALLY(messages.size() == 2);
    EXPECT_THAT(messages, ElementsAre("main test", "null"));

    messages.clear();
    serve("/", "<script>say('x'.repeat(1 << 20)); say('after')</script>");
    open(server.url("/"));
    ASSERT_EVENTUALLY(messages.contains("after"));
    EXPECT_THAT(messages, ElementsAre("after")) << "a message longer than any page's is dropped unread";

    serve("/", "<script>open('/a'); open('/b')</script>");
    open(server.url("/"), {.onNewWindow = [this](const QUrl&) { view.reset(); }});
    ASSERT_EVENTUALLY(!view);
}

TEST_F(WebPage, TellsWhenItsContentGrowsBeyond48)
{
    serve("/", "<div id=box "
               "style='height:48px'></"
               "div><script>webkit.messageHandlers.scrollDetection.postMessage({hasScroll: 1})</script>");
    QList<bool> reports;
    // Only the change itself can be the cause of a report this late.
    const UserScript growLate{"setTimeout(() => { box.style.height = '49px'; box.append(''); }, 2500)"};
    open(server.url("/"),
         {.scripts = {growLate}, .onScrollIndicatorChange = [&](bool hasScroll) { reports << hasScroll; }});
    ASSERT_EVENTUALLY(reports.contains(true));
    EXPECT_FALSE(reports.first());
}

TEST_F(WebPage, OnlyAScriptsNewWindowIsHandedOnWhateverItNames)
{
    serve("/", R"(<a id=link href=/link target=_blank></a><a id=named href=/named target=news></a><script>
        open('mailto:a@b.example'); open('/script'); link.click(); named.click(); open();
        onload = () => { location = URL.createObjectURL(new Blob(['<script>say("escaped")<\/script>'], {type: 'text/html'}));
                         setTimeout(() => say('stayed'), 500); }</script>)");
    QStringList windows;
    open(server.url("/"), {.onNewWindow = [&](const QUrl& url) { windows << url.toString(); },
                           .blockNewWindowNavigations = true});
    ASSERT_EVENTUALLY(!messages.isEmpty() && windows.size() >= 3);
    EXPECT_THAT(messages, ElementsAre("stayed"));
    // Only the page's scripts get a window, and whatever they name is handed on for the host to judge.
    EXPECT_THAT(windows, UnorderedElementsAre(server.url("/script"), "mailto:a@b.example", ""));
    EXPECT_THAT(server.requests("/link"), IsEmpty());
    EXPECT_EQ(view->errorText(), "");

    // An ordinary link still goes where it points, in place.
    serve("/here", "<script>say('followed')</script>");
    serve("/", "<a id=here href=/here></a><script>onload = () => here.click()</script>");
    open(server.url("/"), {.blockNewWindowNavigations = true});
    ASSERT_EVENTUALLY(messages.contains("followed"));

    serve("/script", "<script>say('in place')</script>");
    serve("/", "<script>open('/script')</script>");
    open(server.url("/"));
    ASSERT_EVENTUALLY(messages.contains("in place"));
}

TEST_F(WebPage, SpinsWhileLoadingAndGivesUpAfterAMinute)
{
    Scheduler::shared().freeze();
    serve("/", "<script>say('here')</script>");
    open(server.url("/"));
    ASSERT_EVENTUALLY(!messages.isEmpty() && !view->isLoading());
    Scheduler::shared().advance(61s);
    EXPECT_EQ(view->errorText(), "");

    server.hold();
    open(server.url("/slow"));
    ASSERT_EVENTUALLY(view->isLoading());
    Scheduler::shared().advance(61s);
    EXPECT_EQ(view->errorText(), localized("web_error_timed_out"));
    EXPECT_FALSE(view->isLoading());
    server.release();
}

TEST_F(WebPage, AFailedLoadShowsWhyAndCanBeClosed)
{
    // Bound but not listening: connections are refused, and no other process can take the port meanwhile.
    const sandbox::ReservedPort refusing;
    const QString closedPort = QString("https://127.0.0.1:%1/").arg(refusing.number());
    serve("/", "fine");
    const auto failureOf = [this](const QString& url) {
        open(url, {.onErrorClose = [this] { view.reset(); }});
        EXPECT_TRUE(waitFor([this] { return !view->errorText().isEmpty(); }));
        EXPECT_FALSE(view->isLoading());
        return view->errorText();
    };
    EXPECT_EQ(failureOf(closedPort), localized("web_error_unreachable"));
    view->findChild<QAbstractButton*>()->click();
    ASSERT_EVENTUALLY(!view);

    // A server that answers with an error status has its say on its own page.
    server.answer("GET", "/missing",
                  {.status = 404,
                   .body = "<script>say('not here')</script>",
                   .headers = {{"Content-Type", "text/html"}}});
    open(server.url("/missing"));
    ASSERT_EVENTUALLY(messages.contains("not here") && !view->isLoading());
    EXPECT_EQ(view->errorText(), "");
}

TEST_F(WebPage, ACertificateNeedsTheDeploymentsAuthorityAndTheRightName)
{
    serve("/", "fine");
    // Browsers resolve any name under localhost to this computer.
    open("https://other." + server.host());
    ASSERT_EVENTUALLY(view->errorText() == localized("web_error_untrusted"));

    Deployment deployment = Deployment::current();
    deployment.extraCa = QDir::home().filePath("other.pem");
    writeFile(deployment.extraCa, QSslConfiguration::systemCaCertificates().value(0).toPem());
    Deployment::setCurrent(deployment);
    open(server.url("/"));
    ASSERT_EVENTUALLY(view->errorText() == localized("web_error_untrusted"));
    EXPECT_THAT(server.requests(), IsEmpty());
}

} // namespace
} // namespace vantorel
