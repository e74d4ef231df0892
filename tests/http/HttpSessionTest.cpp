#include "Platform/http/HttpSession.h"

#include "tests/support/Authorities.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

#include <thread>

namespace vantorel::test {
namespace {

using enum HttpError::Kind;
using Ending = TestServer::Answer::Ending;
using testing::ElementsAre;
using testing::IsEmpty;

class Http : public testing::Test {
protected:
    HttpRequest get(const QString& path, const HttpHeaders& headers = {}) const
    {
        return {.url = QUrl(server.url(path)), .headers = headers};
    }
    HttpError::Kind failureOf(const HttpRequest& request) const
    {
        return thrownBy<HttpError>(session.send(request)).kind;
    }
    void redirect(const QString& from, const QString& to, int status = 302)
    {
        server.answer("*", from, {.status = status, .headers = {{"Location", to.toUtf8()}}});
    }

    /// Launches a task whose failure lands in `failure`.
    void start(Task<HttpResponse> task) { scope.launch(watch(std::move(task))); }
    Task<> watch(Task<HttpResponse> task)
    {
        try {
            co_await task;
        } catch (const HttpError& error) {
            failure = error.kind;
        }
    }

    TestServer server;
    HttpSession session{.extraCa = server.caFile(), .cookieStorage = std::make_shared<CookieStorage>()};
    std::optional<HttpError::Kind> failure;
    TaskScope scope;
};

TEST_F(Http, AnAnswerOfAnyStatusIsReturnedWithItsBody)
{
    const HttpHeaders challenge{{"WWW-Authenticate", R"(Basic realm="drive")"}};
    for (const auto& [status, headers] : QList<std::pair<int, HttpHeaders>>{{200, {}},
                                                                            {300, {}},
                                                                            {302, {}},
                                                                            {400, {}},
                                                                            {401, {}},
                                                                            {401, challenge},
                                                                            {404, {}},
                                                                            {500, {}},
                                                                            {599, {}}}) {
        server.answer("GET", "/", {.status = status, .body = "text", .headers = headers});
        const HttpResponse response = run(session.send(get("/")));
        EXPECT_EQ(response.statusCode, status);
        EXPECT_EQ(response.data, "text") << status;
    }
}

TEST_F(Http, NoCompressionIsAskedForAndACompressedAnswerFails)
{
    const QByteArray compressed = qCompress("text").sliced(4);
    for (const auto& [coding, failure] : std::vector<std::pair<QByteArray, std::optional<HttpError::Kind>>>{
             {"identity", std::nullopt}, {"deflate", connection}, {"gzip, identity", connection}}) {
        server.answer("GET", "/", {.body = compressed, .headers = {{"Content-Encoding", coding}}});
        if (failure)
            EXPECT_EQ(failureOf(get("/")), *failure) << coding.data();
        else
            EXPECT_EQ(run(session.send(get("/"))).data, compressed);
        EXPECT_EQ(server.requests().last().headers.value("Accept-Encoding"), std::nullopt);
    }
}

TEST_F(Http, CookiesAreKeptAndSentUnlessTheRequestBringsItsOwn)
{
    server.answer("POST", "/login",
                  {.headers = {{"Set-Cookie", "a=1; Path=/; Expires=Wed, 01 Jan 2200 00:00:00 GMT"},
                               {"Set-Cookie", "b=2; Path=/only"},
                               {"Set-Cookie", "c=3; Domain=elsewhere.example"}}});
    const auto response = run(session.send({"POST", QUrl(server.url("/login")), {}, "{}"}));
    EXPECT_EQ(response.headers.values("set-cookie").size(), 3);
    EXPECT_EQ(session.cookieStorage->cookies().size(), 2);

    const auto cookieSent = [&](const HttpRequest& request) {
        run(session.send(request));
        return server.requests().last().headers.value("Cookie").value_or("");
    };
    EXPECT_EQ(cookieSent(get("/")), "a=1");
    EXPECT_EQ(cookieSent(get("/only")), "b=2; a=1");
    EXPECT_EQ(cookieSent(get("/", {{"cookie", "mine=1"}})), "mine=1");
    EXPECT_EQ(cookieSent(get("/", {{"Cookie", ""}})), "");
    session.cookieStorage->clear();
    EXPECT_EQ(cookieSent(get("/")), "");
}

TEST_F(Http, ALargeBodyGoesUpWholeWithRisingProgress)
{
    const QByteArray body = QByteArray("0123456789abcdef").repeated(1 << 19);
    QList<qint64> sent;
    const auto onProgress = [&](const HttpProgress& progress) {
        EXPECT_EQ(progress.totalUnitCount, body.size());
        sent << progress.completedUnitCount;
    };
    run(session.send({"PUT", QUrl(server.url("/up")), {}, body}, onProgress));
    EXPECT_TRUE(server.requests().last().body == body);
    ASSERT_GT(sent.size(), 1);
    EXPECT_TRUE(std::ranges::is_sorted(sent));
    EXPECT_EQ(sent.last(), body.size());
}

TEST_F(Http, ARequestThatIsNotWellFormedIsNeverSent)
{
    writeFile(QDir::home().filePath("secret"), "text");
    for (const HttpRequest& request :
         {get("/", {{"Cookie", "a=1\r\nEvil: 1"}}), get("/", {{"Cookie", "a\nb"}}),
          get("/", {{"A\r\nB", "1"}}), HttpRequest{.url = QUrl("https://")},
          HttpRequest{.url = QUrl("file://localhost" + QDir::home().filePath("secret"))}})
        EXPECT_EQ(failureOf(request), invalidRequest);
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Http, ARefusedConnectionAnUnknownAuthorityAndAnEndlessAnswerFail)
{
    EXPECT_EQ(thrownBy<HttpError>(HttpSession().send(get("/"))).kind, certificate);
    EXPECT_THAT(server.requests(), IsEmpty());
    EXPECT_EQ(failureOf({.url = QUrl("https://127.0.0.1:1/")}), connection);

    server.answer("GET", "/", {.body = QByteArray(1 << 20, 'x'), .copies = 1 << 20});
    EXPECT_EQ(failureOf(get("/")), tooLarge);
}

TEST_F(Http, TheExtraAuthorityVouchesOnlyForTheHostsOfItsCertificates)
{
    const TestServer other;
    const TestServer elsewhere({"elsewhere.example"});
    const std::vector<std::tuple<const char*, QString, QString, std::optional<HttpError::Kind>>> cases{
        {"its certificate for the host", server.url("/"), server.caFile(), std::nullopt},
        {"another authority", server.url("/"), other.caFile(), certificate},
        {"its certificate for another host", elsewhere.url("/"), elsewhere.caFile(), certificate},
    };
    for (const auto& [name, url, extraCa, failure] : cases) {
        SCOPED_TRACE(name);
        Task<HttpResponse> sent = HttpSession{.extraCa = extraCa}.send({.url = QUrl(url)});
        if (failure)
            EXPECT_EQ(thrownBy<HttpError>(std::move(sent)).kind, *failure);
        else
            EXPECT_EQ(run(std::move(sent)).statusCode, 404);
    }
}

/// In a mount namespace of the test's own, the folder where the system's authorities are looked up holds only
/// the test server's.
class SystemAuthority : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasOwnMounts)
            GTEST_SKIP() << "This system does not allow a mount namespace";
        trustAsTheSystemsOnly(server.caFile(), folder.path());
    }

    const bool hasOwnMounts = enterOwnMounts();
    const TestServer server;
    const QTemporaryDir folder;
};

TEST_F(SystemAuthority, IsTrustedWithAndWithoutAnExtraOne)
{
    const TestServer other;
    for (const QString& extraCa : {QString(), other.caFile()}) {
        SCOPED_TRACE(extraCa.toStdString());
        EXPECT_EQ(run(HttpSession{.extraCa = extraCa}.send({.url = QUrl(server.url("/"))})).statusCode, 404);
    }
}

TEST_F(Http, AnAnswerThatIsCutOffFailsWhateverItsStatus)
{
    for (const int status : {200, 500}) {
        server.answer("GET", "/", {.status = status, .body = "{}", .ending = Ending::cutOff});
        const auto error = thrownBy<HttpError>(session.send(get("/")));
        EXPECT_EQ(error.kind, connection);
        EXPECT_EQ(error.response.value_or(HttpResponse()).statusCode, status);
    }
}

TEST_F(Http, ASilentServerTimesOutThirtySecondsAfterItsLastByte)
{
    Scheduler::shared().freeze();
    server.hold();
    server.answer("GET", "/", {.body = "begun", .ending = Ending::stalled});
    qint64 received = 0;
    start(session.send(get("/"),
                       [&](const HttpProgress& progress) { received = progress.completedUnitCount; }));
    ASSERT_EVENTUALLY(server.requests().size() == 1);
    Scheduler::shared().advance(20s);
    server.release();
    ASSERT_EVENTUALLY(received == 5);

    Scheduler::shared().advance(29s);
    EXPECT_EQ(failure, std::nullopt);
    Scheduler::shared().advance(1s);
    ASSERT_EVENTUALLY(failure == timedOut);
}

TEST_F(Http, AHandshakeThatNeverEndsTimesOutAndSoDoesTheWholeTransfer)
{
    Scheduler::shared().freeze();
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    for (const auto& [resourceTimeout, limit] : {std::pair{3600s, 30s}, {10s, 10s}}) {
        failure.reset();
        session.resourceTimeout = resourceTimeout;
        start(session.send({.url = QUrl(QString("https://127.0.0.1:%1/").arg(mute.serverPort()))}));
        Scheduler::shared().advance(limit);
        ASSERT_EVENTUALLY(failure == timedOut);
    }
}

/// A plain server that answers whatever a test writes, as slowly as the test writes it, or what `onRequest`
/// writes as each request arrives.
struct RawServer {
    RawServer()
    {
        EXPECT_TRUE(listener.listen(QHostAddress::LocalHost));
        QObject::connect(&listener, &QTcpServer::newConnection, [this] {
            peer = listener.nextPendingConnection();
            ++connections;
            QObject::connect(peer, &QTcpSocket::readyRead, [this, socket = peer.data()] {
                // Requests without a body, one head after the other.
                for (received += socket->readAll(); received.contains("\r\n\r\n");) {
                    received = received.sliced(received.indexOf("\r\n\r\n") + 4);
                    ++requests;
                    if (onRequest)
                        onRequest(socket);
                }
            });
        });
    }
    HttpRequest request() const
    {
        return {.url = QUrl(QString("http://127.0.0.1:%1/").arg(listener.serverPort()))};
    }
    void write(const QByteArray& bytes) const
    {
        peer->write(bytes);
        peer->flush();
    }

    QTcpServer listener;
    QPointer<QTcpSocket> peer;
    QByteArray received;
    int connections = 0;
    int requests = 0;
    std::function<void(QTcpSocket* peer)> onRequest;
};

TEST_F(Http, AnAnswerThatTricklesInIsGivenUpTwoMinutesAfterTheRequest)
{
    Scheduler::shared().freeze();
    RawServer raw;
    qint64 received = 0;
    start(session.send(raw.request(),
                       [&](const HttpProgress& progress) { received = progress.completedUnitCount; }));
    ASSERT_EVENTUALLY(raw.peer);
    raw.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
    // A byte every five seconds: never silent for long, and never done.
    for (int second = 0; second < 115; second += 5) {
        raw.write("x");
        ASSERT_EVENTUALLY(received == second / 5 + 1);
        Scheduler::shared().advance(5s);
        ASSERT_EQ(failure, std::nullopt) << second;
    }
    Scheduler::shared().advance(5s);
    ASSERT_EVENTUALLY(failure == timedOut);
}

TEST_F(Http, HeadsWithoutEndAndAnswersThatLieFailAtOnce)
{
    // With the clock standing still, no time limit can pass for these.
    Scheduler::shared().freeze();
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const std::vector<std::pair<const char*, QByteArray>> answers{
        {"an endless header line", ok + "X-Long: " + QByteArray(8 << 20, 'a')},
        {"endless header lines", ok + QByteArray("X-Many: a\r\n").repeated(1 << 20)},
        {"a header of short lines beyond its whole bound",
         ok + ("X-Some: " + QByteArray(1000, 'a') + "\r\n").repeated(90)},
        {"endless interim answers", QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(1000)},
        {"a line that is no field", ok + "Not a field\r\n\r\n"},
        {"a field that goes on in the next line", ok + "X-A: a\r\n b\r\n\r\n"},
        {"a control character in a field", ok + "Set-Cookie: a=1\rb=2\r\n\r\n"},
        {"no status line", "ICY 200 OK\r\n\r\n"},
        {"a length that is no number", ok + "Content-Length: 2x\r\n\r\nab"},
        {"two lengths", ok + "Content-Length: 2\r\nContent-Length: 3\r\n\r\nabc"},
        {"an unknown transfer coding", ok + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n"},
        {"a chunk size that is no number", chunked + "zz\r\nab\r\n0\r\n\r\n"},
        {"a chunk size with a sign", chunked + "+2\r\nab\r\n0\r\n\r\n"},
        {"a chunk larger than any may be", chunked + "7fffffffffffffff\r\n" + QByteArray(1 << 20, 'a')},
        {"a chunk longer than it said", chunked + "2\r\nabcdef\r\n"},
        {"an endless chunk extension", chunked + "2;" + QByteArray(8 << 20, 'a')},
        {"endless trailers", chunked + "0\r\n" + QByteArray("X-Many: a\r\n").repeated(1 << 20)},
    };
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        failure.reset();
        RawServer raw;
        start(session.send(raw.request()));
        ASSERT_EVENTUALLY(raw.peer);
        raw.write(answer);
        ASSERT_EVENTUALLY(failure);
        EXPECT_EQ(failure, connection);
        // It reads no further, and the connection goes.
        ASSERT_EVENTUALLY(!raw.peer || raw.peer->state() != QAbstractSocket::ConnectedState);
    }
}

TEST_F(Http, AnAnswerArrivesWholeInWhateverPiecesItComes)
{
    const QByteArray chunked = "HTTP/1.1 100 Continue\r\n\r\n"
                               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nSet-Cookie: a=1\r\n"
                               "Set-Cookie: b=2\r\n\r\n"
                               "5;name=value\r\nhello\r\nA  \r\n, world!!!\r\n0\r\nX-Trailer: 1\r\n\r\n";
    const QByteArray lengthy = "HTTP/1.1 200 OK\nContent-Length: 15\n\nhello, world!!!";
    for (const QByteArray& answer : {chunked, lengthy}) {
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), answer.size()}) {
            RawServer raw;
            raw.onRequest = [&](QTcpSocket* peer) {
                for (qsizetype at = 0; at < answer.size(); at += piece) {
                    peer->write(answer.sliced(at, std::min(piece, answer.size() - at)));
                    peer->flush();
                }
            };
            const HttpResponse response = run(session.send(raw.request()));
            EXPECT_EQ(response.data, "hello, world!!!") << piece;
            EXPECT_EQ(response.statusCode, 200);
            if (answer == chunked)
                EXPECT_EQ(response.headers.values("Set-Cookie"), QByteArrayList({"a=1", "b=2"}));
        }
    }
}

TEST_F(Http, AConnectionIsKeptForTheNextRequestUnlessTheAnswerOrAnAbortEndsIt)
{
    const std::vector<std::tuple<const char*, QByteArray, int>> cases{
        {"an answer of a length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 1},
        {"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", 1},
        {"no body", "HTTP/1.1 204 No Content\r\n\r\n", 1},
        {"an answer that says close", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok",
         2},
        {"an older version", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", 2},
        {"bytes after the answer", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1", 2},
    };
    for (const auto& [what, answer, connections] : cases) {
        SCOPED_TRACE(what);
        RawServer raw;
        raw.onRequest = [&](QTcpSocket* peer) { peer->write(answer); };
        for (int request = 0; request < 2; ++request)
            EXPECT_EQ(run(session.send(raw.request())).data, answer.contains("ok") ? "ok" : "");
        EXPECT_EQ(raw.connections, connections);
    }

    // A connection that idles for half a minute is closed.
    {
        Scheduler::shared().freeze();
        RawServer idle;
        idle.onRequest = [](QTcpSocket* peer) { peer->write("HTTP/1.1 204 No Content\r\n\r\n"); };
        run(session.send(idle.request()));
        Scheduler::shared().advance(29s);
        settle();
        EXPECT_EQ(idle.peer->state(), QAbstractSocket::ConnectedState);
        Scheduler::shared().advance(1s);
        ASSERT_EVENTUALLY(idle.peer->state() != QAbstractSocket::ConnectedState);
        run(session.send(idle.request()));
        EXPECT_EQ(idle.connections, 2);
    }

    // An answer that was given up half way leaves its connection closed.
    RawServer raw;
    const QByteArray whole = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nokok";
    raw.onRequest = [&](QTcpSocket* peer) { peer->write(raw.requests == 1 ? whole.chopped(2) : whole); };
    start(session.send(raw.request(), [&](const HttpProgress&) { scope.cancelAll(); }));
    ASSERT_EVENTUALLY(raw.peer && raw.peer->state() != QAbstractSocket::ConnectedState);
    EXPECT_EQ(run(session.send(raw.request())).data, "okok");
    EXPECT_EQ(raw.connections, 2);
}

TEST_F(Http, ARequestOnAKeptConnectionThatIsClosedUnansweredGoesOnceMoreOnANewOne)
{
    RawServer raw;
    // The first request on each connection is answered, and the next one closes it.
    raw.onRequest = [&, answered = QSet<QTcpSocket*>()](QTcpSocket* peer) mutable {
        if (answered.contains(peer))
            peer->close();
        else
            peer->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        answered << peer;
    };
    EXPECT_EQ(run(session.send(raw.request())).data, "ok");
    EXPECT_EQ(run(session.send(raw.request())).data, "ok");
    EXPECT_EQ(raw.connections, 2);
    EXPECT_EQ(raw.requests, 3);

    // A new connection that closes unanswered is not tried again.
    raw.onRequest = [](QTcpSocket* peer) { peer->close(); };
    EXPECT_EQ(failureOf(raw.request()), connection);
    EXPECT_EQ(raw.connections, 3);
    EXPECT_EQ(raw.requests, 5);
}

TEST_F(Http, ARedirectWithinTheHostKeepsHeadersAndKeepsTheBodyOnlyIfItAsksTo)
{
    for (const auto& [status, method, body] : {std::tuple{301, "GET", ""},
                                               {302, "GET", ""},
                                               {303, "GET", ""},
                                               {307, "POST", "text"},
                                               {308, "POST", "text"}}) {
        redirect("/old", "new?a=%2F", status);
        const auto response =
            run(session.send({"POST", QUrl(server.url("/old")), {{"Authorization", "key"}}, "text"}));
        EXPECT_EQ(response.url, QUrl(server.url("/new?a=%2F")));
        const auto arrived = server.requests().last();
        EXPECT_EQ(arrived.method, method) << status;
        EXPECT_EQ(arrived.body, body);
        EXPECT_EQ(arrived.headers.value("Authorization"), "key");
    }
}

TEST_F(Http, ARedirectCarriesNothingOfOursToAnotherHost)
{
    const QString elsewhere = server.host().replace("localhost", "127.0.0.1");
    redirect("/old", "https://" + elsewhere + "/new");
    session.headers = {{"User-Agent", "ours"}, {"x-key", "secret"}};
    session.cookieStorage->accept("stored=secret", QUrl(server.url("/")));

    for (const HttpHeaders& headers :
         {HttpHeaders(), {{"Cookie", "secret"}, {"Authorization", "secret"}, {"Host", "secret"}}}) {
        run(session.send(get("/old", headers)));
        const auto arrived = server.requests().last();
        EXPECT_EQ(arrived.headers.value("Host"), elsewhere.toUtf8());
        EXPECT_EQ(arrived.headers.value("User-Agent"), "ours");
        for (const auto& [name, value] : arrived.headers)
            EXPECT_FALSE(value.contains("secret")) << name.data();
    }

    // A form that asks to be sent on as it is goes nowhere; one that becomes a plain GET may go on.
    const qsizetype arrivedBefore = server.requests().size();
    for (const int status : {307, 308}) {
        redirect("/old", "https://" + elsewhere + "/new", status);
        EXPECT_EQ(failureOf({"POST", QUrl(server.url("/old")), {}, "password=secret"}),
                  HttpError::Kind::redirect)
            << status;
    }
    EXPECT_EQ(server.requests().size(), arrivedBefore + 2);
    redirect("/old", "https://" + elsewhere + "/new", 302);
    run(session.send({"POST", QUrl(server.url("/old")), {}, "password=secret"}));
    EXPECT_EQ(server.requests().last().method, "GET");
    EXPECT_EQ(server.requests().last().body, "");
}

TEST_F(Http, ARedirectNeverLeavesHttpsAndNeverGoesOnForEver)
{
    for (const QString& target :
         {"http://" + server.host(), QString("file:///etc/passwd"), QString("/old")}) {
        redirect("/old", target);
        EXPECT_EQ(failureOf(get("/old")), HttpError::Kind::redirect);
    }
}

class Download : public Http {
protected:
    Task<HttpResponse> download(const DownloadPlace& place, const ProgressHandler& onProgress = {}) const
    {
        return session.download(get("/"), [place](const HttpResponse&) { return place; }, onProgress);
    }
    QStringList files() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QString path = folder.filePath("file");
};

TEST_F(Download, OnlyACompleteSuccessReplacesTheDestination)
{
    writeFile(path, "old");
    const DownloadPlace replacing{.path = path, .removePreviousFile = true};

    server.answer("GET", "/", {.status = 404, .body = "gone"});
    EXPECT_EQ(run(download(replacing)).data, "gone");
    server.answer("GET", "/", {.body = "ne", .ending = Ending::cutOff});
    EXPECT_EQ(thrownBy<HttpError>(download(replacing)).kind, connection);
    server.answer("GET", "/", {.body = "new"});
    EXPECT_EQ(thrownBy<HttpError>(download({.path = path})).kind, file);
    EXPECT_EQ(readFile(path), "old");

    run(download(replacing));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_THAT(files(), ElementsAre("file"));
}

TEST_F(Download, ALargeFileArrivesWholeWithRisingProgressInAFolderMadeOnRequest)
{
    const QByteArray block = QByteArray("0123456789abcde").repeated(10'000);
    server.answer("GET", "/", {.body = block, .copies = 100});
    path = folder.filePath("a/b/file");
    EXPECT_EQ(thrownBy<HttpError>(download({.path = path})).kind, file);

    QList<double> fractions;
    const auto response =
        run(download({.path = path, .createIntermediateDirectories = true},
                     [&](const HttpProgress& progress) { fractions << progress.fractionCompleted(); }));
    EXPECT_EQ(response.data, "");
    EXPECT_TRUE(readFile(path) == block.repeated(100));
    ASSERT_GT(fractions.size(), 1);
    EXPECT_TRUE(std::ranges::is_sorted(fractions));
    EXPECT_EQ(fractions.last(), 1);
}

TEST_F(Download, AReaderThatFallsFarBehindTheNetworkStillGetsTheWholeFile)
{
    constexpr qint64 kMebibyte = 1 << 20;
    const QByteArray block = QByteArray("0123456789abcdef").repeated(kMebibyte / 16);
    server.answer("GET", "/", {.body = block, .copies = 64});

    // Holds up the reader, and with it the event loop, once the connection is well under way, until the
    // network has run megabytes ahead of it and the connection's buffers are full.
    qint64 aheadWhileHeld = 0;
    const auto fallBehind = [&, isHeld = false](const HttpProgress& progress) mutable {
        if (progress.completedUnitCount < 8 * kMebibyte || std::exchange(isHeld, true))
            return;
        for (const QDeadlineTimer limit(10s); aheadWhileHeld < 2 * kMebibyte && !limit.hasExpired();) {
            aheadWhileHeld = server.bytesSent() - progress.completedUnitCount;
            std::this_thread::yield();
        }
    };
    run(download({.path = path}, fallBehind));
    ASSERT_GE(aheadWhileHeld, 2 * kMebibyte);
    EXPECT_TRUE(readFile(path) == block.repeated(64));
}

TEST_F(Download, CancellingEvenFromTheProgressHandlerHangsUpAndLeavesNoFile)
{
    server.answer("GET", "/", {.body = QByteArray(1 << 16, 'x'), .copies = 1 << 20});
    start(download({.path = path}, [&](const HttpProgress&) { scope.cancelAll(); }));
    ASSERT_EVENTUALLY(server.hangUps() == 1);
    EXPECT_THAT(files(), IsEmpty());
}

} // namespace
} // namespace vantorel::test
