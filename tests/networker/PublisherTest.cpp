#include "Networker/provider/MoyaPublisher.h"
#include "Networker/targets/OblenBoxAPI.h"
#include "tests/networker/Service.h"

#include <QImage>

namespace vantorel::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Publisher : public Service {
protected:
    MoyaPublisher<Response> answering(const QByteArray& body, int status = 200)
    {
        answer(body, status);
        return requestPublisher(provider, OblenBoxAPI::serverTime());
    }

    template <class T>
    static QString endOf(const MoyaPublisher<T>& publisher)
    {
        auto stream = publisher.subscribe();
        return outcomeOf(stream.next());
    }

    std::shared_ptr<MoyaProvider> provider = std::make_shared<MoyaProvider>(Networker::makeProvider(nullptr));
};

TEST_F(Publisher, EachSubscriberStartsARequestAsLongAsTheProviderLives)
{
    const auto publisher = answering("", 500);
    auto first = publisher.subscribe();
    auto second = publisher.subscribe();
    provider.reset();
    ASSERT_EVENTUALLY(server.requests().size() == 2);
    EXPECT_EQ(drain(std::move(first)).value(0).statusCode, 500);
    EXPECT_THAT(drain(publisher.subscribe()), IsEmpty());
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(Publisher, OperatorsMapEachResponse)
{
    const QByteArray body = R"({"a": {"text": "t", "list": [1, 2]}})";
    EXPECT_THAT(drain(answering(body).mapString().subscribe()), ElementsAre(body));
    EXPECT_THAT(drain(answering(body).mapString("a.text").subscribe()), ElementsAre("t"));
    EXPECT_THAT(drain(answering(body).map<QList<int>>("a.list").subscribe()), ElementsAre(ElementsAre(1, 2)));
    EXPECT_THAT(drain(answering("").map<QList<int>>({}, false).subscribe()), ElementsAre(IsEmpty()));
    EXPECT_THAT(drain(answering("7").mapJSON().subscribe()), ElementsAre(QJsonValue(7)));
    EXPECT_THAT(drain(answering("").mapJSON(false).subscribe()), ElementsAre(QJsonValue()));
    EXPECT_EQ(drain(answering("P1 2 1 0 1").mapImage<QImage>().subscribe()).value(0).width(), 2);
}

TEST_F(Publisher, EveryFailureIsTheProvidersError)
{
    const QByteArray restricted = R"({"code": 5202, "description": "From: 192.0.2.1"})";
    const std::pair<QString, QString> cases[]{
        {endOf(answering("", 299).filterSuccessfulStatusCodes()), "ok"},
        {endOf(answering("", 300).filterSuccessfulStatusCodes()), "statusCode"},
        {endOf(answering("", 399).filterSuccessfulStatusAndRedirectCodes()), "ok"},
        {endOf(answering("", 400).filterSuccessfulStatusAndRedirectCodes()), "statusCode"},
        {endOf(answering("", 200).filter(201)), "statusCode"},
        {endOf(answering("").mapJSON()), "jsonMapping(DecodingError)"},
        {endOf(answering("\xff").mapString()), "stringMapping"},
        {endOf(answering("{}").mapString("a")), "stringMapping"},
        {endOf(answering("{}").map<Banner>()), "objectMapping(DecodingError at url)"},
        {endOf(answering("{}").map<Banner>("a")), "jsonMapping"},
        {endOf(answering("{}").mapImage<QImage>()), "imageMapping"},
        {endOf(answering("").tryMap([](const Response&) -> int { throw Error("No"); })), "underlying(Error)"},
        {endOf(answering(R"({"code": "5202"})").mapResult()), "ok"},
        {endOf(answering(restricted).mapResult()), "underlying(IP_ADDRESS_RESTRICTED: 192.0.2.1)"},
        {endOf(answering("[]").mapResult()), "objectMapping(undefined: Failed to parse response)"},
        {endOf(answering("[]", 400).mapResult()), "objectMapping(undefined: Failed to parse error response)"},
        {endOf(answering("{}", 201).mapResult()),
         "objectMapping(undefined: Failed to parse error response code {})"},
        {endOf(answering(samples::with(restricted, "code", "IP_ADDRESS_RESTRICTED"), 403).mapResult()),
         "underlying(IP_ADDRESS_RESTRICTED: Unknown IP)"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    EXPECT_THAT(restrictedAddresses, IsEmpty());
    EXPECT_TRUE(logText().contains("Map result error: Status Code: 201"));
}

TEST_F(Publisher, ProgressAndCompletionCanBeTakenApart)
{
    answer("text");
    const auto events = requestWithProgressPublisher(provider, OblenBoxAPI::serverTime());
    EXPECT_THAT(drain(events.filterProgress().subscribe()), ElementsAre(1.0));
    EXPECT_THAT(drain(events.filterCompleted().mapString().subscribe()), ElementsAre("text"));
}

TEST_F(Publisher, OnlyAFailureThatSaysUnauthorizedRunsTheAction)
{
    struct Strict : PluginType {
        void willSend(const std::optional<HttpRequest>&, const HttpHeaders&, const TargetType&) override {}
        void didReceive(const RequestResult&, const TargetType&) override {}
        RequestResult process(RequestResult result, const TargetType&) override
        {
            return filterSuccessfulStatusCodes(result);
        }
    };
    int calls = 0;
    server.answer("*", "*", TestServer::refusal("UNAUTHORIZED"));
    const auto publisher = requestPublisher(provider, OblenBoxAPI::serverTime(), [&] { ++calls; });
    EXPECT_EQ(endOf(publisher), "ok");
    provider->plugins << std::make_shared<Strict>();
    EXPECT_EQ(endOf(publisher), "underlying(UNAUTHORIZED)");
    EXPECT_EQ(calls, 1);
}

TEST(Results, MapTheirValueOrTheirFailureAndCatchWhatThatThrows)
{
    using Number = Result<int, Error>;
    const auto twice = [](int value) { return 2 * value; };
    const auto refuse = [](const auto&) -> Error { throw Error("thrown"); };
    const auto rename = [](const Error&) { return Error("renamed"); };
    EXPECT_EQ(Number(2).tryMap(twice).tryMapError(refuse).get(), 4);
    EXPECT_EQ(describe(*Number(Error("first")).tryMap(twice).failure()), "first");
    EXPECT_EQ(describe(*Number(2).tryMap(refuse).failure()), "thrown");
    EXPECT_EQ(describe(*Number(Error("first")).tryMapError(rename).failure()), "renamed");
    EXPECT_EQ(describe(*Number(Error("first")).tryMapError(refuse).failure()), "thrown");
}

TEST(Responses, ArePrettyOnlyIfTheyAreJson)
{
    EXPECT_EQ((Response{{.data = "[1]"}}.prettyString()), "[\n    1\n]");
    EXPECT_EQ((Response{{.data = "text"}}.prettyString()), "");
}

} // namespace
} // namespace vantorel::test
