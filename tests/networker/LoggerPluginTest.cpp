#include "Networker/provider/MoyaLoggerPlugin.h"
#include "Networker/targets/AuthAPI.h"
#include "Networker/targets/OblenBoxAPI.h"
#include "tests/networker/Service.h"

namespace vantorel::test {
namespace {

using Configuration = MoyaLoggerPlugin::Configuration;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class LoggerPlugin : public Service {
protected:
    std::string printedFor(const TargetType& target)
    {
        MoyaProvider provider = Networker::makeProvider(nullptr);
        provider.plugins << plugin;
        testing::internal::CaptureStdout();
        run(provider.request(target));
        return testing::internal::GetCapturedStdout();
    }

    std::shared_ptr<MoyaLoggerPlugin> plugin = MoyaLoggerPlugin::verbose();
};

TEST_F(LoggerPlugin, TheOptionsChooseTheLines)
{
    plugin->configuration.formatter.entry = [](const QString& identifier, const QString&, const TargetType&) {
        return identifier;
    };
    const std::string request = "✨ Moya Log ✨\n‼️Request‼️\n";
    const std::string headers = "🔹Request Headers🔹\n";
    const std::string method = "🔹HTTP Request Method🔹\n";
    const std::string response = "‼️Response‼️\n";
    const std::string body = "🔸Response Body🔸\n";
    using enum TestServer::Answer::Ending;
    const std::tuple<Configuration::LogOptions, TestServer::Answer::Ending, std::string> cases[]{
        {{}, complete, request + response},
        {Configuration::defaultOptions, complete, request + headers + method + response},
        {Configuration::verbose, complete,
         request + headers + "🔹Request Body🔹\n" + method + response + body},
        {Configuration::verbose | Configuration::formatRequestAscURL, complete,
         "‼️Request‼️\n" + response + body},
        {Configuration::errorResponseBody, complete, request + response},
        {Configuration::errorResponseBody, cutOff, request + response + body},
        {Configuration::successResponseBody, cutOff, request + response + body},
    };
    for (const auto& [options, ending, lines] : cases) {
        server.answer("*", "*", {.body = "{}", .ending = ending});
        plugin->configuration.logOptions = options;
        EXPECT_EQ(printedFor(OblenBoxAPI::move("f", "p")), lines);
    }
}

TEST_F(LoggerPlugin, WritesWhatWasSentAndWhatWentWrong)
{
    answer("\xff");
    const std::string printed = printedFor(OblenBoxAPI::sendBrannic({}, "9.9"));
    EXPECT_THAT(printed, ContainsRegex("Moya_Logger: \\[.+\\] 🔹HTTP Request Method🔹: POST\n"));
    EXPECT_THAT(printed, ContainsRegex("x-addon-client-key: [0-9A-F]+, .*User-Agent: Vantorel/9.9"));
    EXPECT_THAT(printed, Not(ContainsRegex("User-Agent.*User-Agent")));
    EXPECT_THAT(printed, HasSubstr("🔸Response Body🔸: ## Cannot map data to String ##"));

    EXPECT_THAT(printedFor(OblenBoxAPI::deleteFile("..")),
                ContainsRegex("‼️Request‼️: \\(invalid request\\)\n.*‼️Error‼️: Error calling DELETE "
                              "/v1/files/.. : requestMapping"));

    plugin->configuration.logOptions = Configuration::formatRequestAscURL;
    EXPECT_THAT(
        printedFor(OblenBoxAPI::move("f", "it's")),
        HasSubstr(R"(--data-raw '{"service":"drive","toParentFileId":"it'\''s"}' 'https://localhost:)"));
}

TEST_F(LoggerPlugin, NeverPrintsACookieACredentialOrTheTransferCode)
{
    server.answer("*", "*", {.body = "{}", .headers = {{"set-cookie", "a=secret"}}});
    server.answer("*", "/a/login/*", {.body = R"({"data": "secret"})"});
    TargetType withCredentials = OblenBoxAPI::sendMotticks("code", "a=secret");
    withCredentials.headers.add("AUTHORIZATION", "Bearer secret");

    for (const auto form : {Configuration::verbose, Configuration::formatRequestAscURL}) {
        plugin->configuration.logOptions = Configuration::verbose | form;
        const std::string printed = printedFor(withCredentials) + printedFor(AuthAPI::getToken());
        EXPECT_THAT(printed, HasSubstr("Cookie: <redacted>"));
        EXPECT_THAT(printed, Not(HasSubstr("secret")));
    }
}

} // namespace
} // namespace vantorel::test
