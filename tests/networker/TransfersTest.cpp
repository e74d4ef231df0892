#include "tests/networker/Service.h"

#include <QDir>

namespace vantorel::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Transfers : public Service {
protected:
    static QString endOf(ProgressStream stream)
    {
        const auto events = drain(std::move(stream));
        const auto isEnd = [](const ProgressResult& event) {
            return event.failure() || event.get().completed();
        };
        EXPECT_EQ(std::ranges::find_if(events, isEnd), events.end() - 1) << "the one end comes last";
        const MoyaError* const failure = events.last().failure();
        const auto response = failure ? failure->response : events.last().get().response;
        return (failure ? summary(std::make_exception_ptr(*failure)) : "ok") + ' '
               + QString::number(response.value_or(Response()).statusCode);
    }

    QTemporaryDir folder;
    QString path = folder.filePath("file");
    DownloadDestination destination = [this](const HttpResponse&) {
        return DownloadPlace{.path = path, .removePreviousFile = true};
    };
};

TEST_F(Transfers, ADownloadReportsProgressAndEndsWithItsResponse)
{
    server.answer("GET", "/f", {.body = QByteArray(1 << 20, 'x'), .copies = 8});
    const auto events = drain(api.download(server.url("/f?signature=a%2Bb%3D"), destination));
    ASSERT_GT(events.size(), 2);
    EXPECT_LT(events.first().get().progress(), 1);
    EXPECT_TRUE(events.last().get().completed());
    EXPECT_EQ(events.last().get().progressObject, (HttpProgress{8 << 20, 8 << 20}));
    EXPECT_EQ(readFile(path).size(), 8 << 20);
    EXPECT_EQ(server.requests().last().query, "signature=a%2Bb%3D");
}

TEST_F(Transfers, ARangeHasNoUnitAndAThumbnailOnlyExtendsAQuery)
{
    answer("part", 206);
    EXPECT_EQ(endOf(api.downloadPartial(server.url("/f"), {1048576, 1048576}, destination)), "ok 206");
    EXPECT_EQ(server.requests().last().headers.value("Range"), "1048576-2097151");
    EXPECT_EQ(readFile(path), "part");

    for (const auto& [address, query] :
         {std::pair{"/f?z=%26", "z=%26&resourceType=thumbnail&resourceFormat=w320"},
          {"/f?", "resourceType=thumbnail&resourceFormat=w320"},
          {"/f", ""}}) {
        EXPECT_EQ(endOf(api.thumbnail(server.url(address), destination)), "ok 206");
        EXPECT_EQ(server.requests().last().query, query);
    }
}

TEST_F(Transfers, AWholeFileNeverPassesForARange)
{
    writeFile(path, "old");
    const auto rangeVia = [this](const QString& host) {
        server.answer("GET", "/moved",
                      {.status = 302, .headers = {{"Location", "https://" + host.toUtf8() + "/f"}}});
        return endOf(api.downloadPartial(server.url("/moved"), {2, 4}, destination));
    };
    server.answer("GET", "/f", {.body = "whole"});
    EXPECT_EQ(rangeVia(server.host().replace("localhost", "127.0.0.1")), "underlying(HttpError) 302");
    EXPECT_THAT(server.requests("/f"), IsEmpty());
    EXPECT_EQ(rangeVia(server.host()), "underlying(HttpError) 200");
    EXPECT_EQ(readFile(path), "old");

    server.answer("GET", "/f", {.body = "part"});
    EXPECT_EQ(rangeVia(server.host()), "underlying(HttpError) 200");
    EXPECT_EQ(server.requests().last().headers.value("Range"), "2-5");
    EXPECT_EQ(readFile(path), "old");

    server.answer("GET", "/f", {.status = 206, .body = "part"});
    EXPECT_EQ(rangeVia(server.host()), "ok 206");
    EXPECT_EQ(readFile(path), "part");
}

TEST_F(Transfers, AFailureEndsTheStreamAndLeavesTheDestinationAlone)
{
    writeFile(path, "old");
    const std::pair<TestServer::Answer, QString> cases[]{
        {{500, "<html>"}, "objectMapping(statusCode) 500"},
        {TestServer::refusal("UNAUTHORIZED", {}, 401), "underlying(UNAUTHORIZED) 401"},
        {{.body = "ne", .ending = TestServer::Answer::Ending::cutOff}, "underlying(HttpError) 200"},
    };
    for (const auto& [answer, end] : cases) {
        server.answer("*", "*", answer);
        EXPECT_EQ(endOf(api.download(server.url("/f"), destination)), end);
        EXPECT_EQ(endOf(api.uploadWithProgress(server.url("/f"), "x", "none")), end);
    }
    answer("new");
    EXPECT_EQ(endOf(api.download(server.url("/f"),
                                 [](const HttpResponse&) -> DownloadPlace { throw Error("No room"); })),
              "underlying(Error) 0");
    EXPECT_EQ(readFile(path), "old");
    EXPECT_THAT(notifications, ElementsAre("reauthorizeRequest", "reauthorizeRequest"));
}

TEST_F(Transfers, AnAddressThatDoesNotParseFailsBeforeAnythingIsSent)
{
    for (const QString& address :
         {QString(), QString("files/1"), QString("file:///etc/passwd"), server.url("/%zz?a")}) {
        EXPECT_EQ(endOf(api.download(address, destination)), "requestMapping(Error) 0");
        EXPECT_EQ(endOf(api.thumbnail(address, destination)), "requestMapping(Error) 0");
        EXPECT_EQ(endOf(api.uploadWithProgress(address, "x", "none")), "requestMapping(Error) 0");
    }
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Transfers, DroppingTheStreamHangsUpAndLeavesNoFile)
{
    server.answer("GET", "/f", {.body = QByteArray(1 << 16, 'x'), .copies = 1 << 20});
    {
        auto stream = api.download(server.url("/f"), destination);
        ASSERT_TRUE(run(stream.next()));
    }
    ASSERT_EVENTUALLY(server.hangUps() == 1);
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), IsEmpty());
}

TEST_F(Transfers, AnUploadIsOneFormPartWithItsWriteMode)
{
    answer(R"({"resourceCid": "c"})");
    const QByteArray data("a\0\r\n\xff", 5);
    EXPECT_EQ(run(api.upload(server.url("/up?key=1"), data)).resourceCid, "c");
    const auto request = server.requests().last();
    const QByteArray boundary =
        request.headers.value("Content-Type")->replace("multipart/form-data; boundary=", "--");
    EXPECT_EQ(request.method + ' ' + request.query, "POST key=1&writeMode=overwrite");
    EXPECT_EQ(request.body, boundary
                                + "\r\nContent-Disposition: form-data; name=\"Filedata\"\r\n"
                                  "Content-Type: application/octet-stream\r\n\r\n"
                                + data + "\r\n" + boundary + "--\r\n");

    for (const auto& [mode, offset] : {std::pair{"resume", "0"}, {"Resume", "absent"}}) {
        const auto events = drain(api.uploadWithProgress(server.url("/up"), QByteArray(4 << 20, 'x'), mode));
        EXPECT_GT(events.first().get().progressObject->totalUnitCount, 4 << 20);
        EXPECT_TRUE(events.last().get().completed());
        EXPECT_EQ(server.requests().last().parameter("writeMode"), mode);
        EXPECT_EQ(server.requests().last().headers.value("rangeStartOffset").value_or("absent"), offset);
    }
}

} // namespace
} // namespace vantorel::test
