#include "tests/support/TestServer.h"

#include "Common/Deployment.h"
#include "Platform/system/Codable.h"
#include "Sandbox/tls/Authority.h"
#include "tests/support/Testing.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <httplib.h>

namespace vantorel::test {
namespace {

// The library takes a body apart by its content type. Hiding the type keeps the bytes as they came.
constexpr auto kHiddenContentType = "Hidden-Content-Type";

bool matches(const QString& pattern, const QString& text)
{
    return pattern.endsWith('*') ? text.startsWith(pattern.chopped(1)) : text == pattern;
}

TestServer::Request recorded(const httplib::Request& wire)
{
    const QString target = QString::fromStdString(wire.target);
    TestServer::Request request{.method = QByteArray::fromStdString(wire.method),
                                .path = target.section('?', 0, 0),
                                .query = target.section('?', 1),
                                .body = QByteArray::fromStdString(wire.body)};
    for (const auto& [name, value] : wire.headers)
        request.headers.add(name == kHiddenContentType ? "Content-Type" : name.c_str(), value.c_str());
    return request;
}

} // namespace

class TestServer::Implementation {
public:
    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
    };

    explicit Implementation(const QStringList& hosts)
        : certificates(sandbox::certificatesIn(folder.path(), hosts))
    {
        // A connection that is kept alive would hold up the end of the test.
        m_server.set_keep_alive_max_count(1).set_tcp_nodelay(true).set_socket_options([](int) {});
        m_server.set_write_timeout(std::chrono::seconds(30)).set_read_timeout(std::chrono::seconds(30));
        m_server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
            if (auto field = const_cast<httplib::Headers&>(request.headers).extract("Content-Type"))
                const_cast<httplib::Headers&>(request.headers).emplace(kHiddenContentType, field.mapped());
            return httplib::Server::HandlerResponse::Unhandled;
        });

        const std::string anyPath = R"([\s\S]*)";
        const httplib::Server::Handler handler = std::bind_front(&Implementation::serve, this);
        m_server.Get(anyPath, handler)
            .Post(anyPath, handler)
            .Put(anyPath, handler)
            .Patch(anyPath, handler)
            .Delete(anyPath, handler);
        // The library refuses a range without a unit before any handler has seen it.
        m_server.set_error_handler(httplib::Server::HandlerWithResponse(
            [handler](const httplib::Request& request, httplib::Response& response) {
                if (response.status != 416 || request.get_header_value("Range").starts_with("bytes="))
                    return httplib::Server::HandlerResponse::Unhandled;
                handler(request, response);
                return httplib::Server::HandlerResponse::Handled;
            }));

        port = m_server.bind_to_any_port("127.0.0.1");
        if (port < 0)
            throw Error("The test server cannot listen");
        m_thread = std::thread([this] {
            m_server.listen_after_bind();
            m_hasStopped = true;
        });
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~Implementation()
    {
        change([this] { m_isStopping = true; });
        m_server.stop();
        // A client can be halfway through its handshake, waiting for a queued call on this thread while a
        // worker waits for the client's next bytes: the event loop runs until the workers are done.
        std::ignore = waitFor([this] { return m_hasStopped.load(); });
        m_thread.join();
    }

    void change(const std::function<void()>& action)
    {
        const std::scoped_lock lock(mutex);
        action();
        m_changed.notify_all();
    }

    QTemporaryDir folder;
    sandbox::Certificates certificates;
    int port = 0;
    std::atomic<int> hangUps = 0;
    std::atomic<qint64> bytesSent = 0;

    std::mutex mutex;
    QList<Route> routes;
    QList<Request> requests;
    bool isHolding = false;

private:
    Handler admit(const Request& request)
    {
        std::unique_lock lock(mutex);
        requests << request;
        m_changed.wait(lock, [this] { return !isHolding || m_isStopping; });
        for (const Route& route : std::as_const(routes)) {
            if (matches(route.method, request.method) && matches(route.path, request.path))
                return route.handler;
        }
        return [](const Request&) { return Answer{.status = 404}; };
    }

    void serve(const httplib::Request& wire, httplib::Response& response)
    {
        const Request request = recorded(wire);
        const Answer answer = admit(request)(request);
        // Whoever asks for a range also says what the answer to it is.
        const_cast<httplib::Ranges&>(wire.ranges).clear();

        response.status = answer.status;
        if (const qint64 length =
                answer.body.size() * answer.copies + (answer.ending != Answer::Ending::complete)) {
            response.set_content_provider(
                length, "application/json",
                [this, answer](size_t, size_t, httplib::DataSink& sink) { return send(answer, sink); });
        }
        if (answer.headers.value("Content-Type"))
            response.headers.erase("Content-Type");
        for (const auto& [name, value] : answer.headers)
            response.headers.emplace(name.toStdString(), value.toStdString());
    }

    bool send(const Answer& answer, httplib::DataSink& sink)
    {
        for (qint64 copy = 0; copy < answer.copies && !answer.body.isEmpty(); ++copy) {
            if (m_isStopping || !sink.write(answer.body.data(), answer.body.size())) {
                ++hangUps;
                return false;
            }
            bytesSent += answer.body.size();
        }
        if (answer.ending == Answer::Ending::stalled) {
            std::unique_lock lock(mutex);
            m_changed.wait(lock, [this] { return m_isStopping.load(); });
        }
        return answer.ending == Answer::Ending::complete;
    }

    httplib::SSLServer m_server{qPrintable(certificates.certificate), qPrintable(certificates.key)};
    std::condition_variable m_changed;
    std::atomic<bool> m_isStopping = false;
    std::atomic<bool> m_hasStopped = false;
    std::thread m_thread;
};

QString TestServer::Request::parameter(const QString& name) const
{
    return QUrlQuery(query).queryItemValue(name, QUrl::FullyDecoded);
}

QJsonObject TestServer::Request::json() const
{
    return parseJson(body).toObject();
}

TestServer::Answer TestServer::refusal(const QString& code, const QString& description, int status)
{
    QJsonObject body{{"code", code}};
    if (!description.isEmpty())
        body["description"] = description;
    return {.status = status, .body = jsonText(body)};
}

TestServer::TestServer(const QStringList& certifiedHosts)
    : m_implementation(std::make_unique<Implementation>(certifiedHosts.isEmpty() ? sandbox::loopbackHosts()
                                                                                 : certifiedHosts))
{
    const QString here = host();
    Deployment::setCurrent(
        {.extraCa = caFile(),
         .domains = {{"dalvenor", {.auth = here, .api = here, .cookieDomain = "localhost"}}},
         .statistics = here,
         .eventLog = here,
         .stagingEventLog = here,
         .notice = here,
         .storage = here,
         .push = here,
         .web = here,
         .webAuth = "auth." + here,
         .contact = here,
         .help = here});
}

TestServer::~TestServer() = default;

QString TestServer::host() const
{
    return "localhost:" + QString::number(m_implementation->port);
}

QString TestServer::caFile() const
{
    return m_implementation->certificates.authority;
}

void TestServer::answer(const QByteArray& method, const QString& path, const Answer& answer)
{
    handle(method, path, [answer](const Request&) { return answer; });
}

void TestServer::handle(const QByteArray& method, const QString& path, Handler handler)
{
    m_implementation->change([&] { m_implementation->routes.prepend({method, path, std::move(handler)}); });
}

void TestServer::hold()
{
    m_implementation->change([this] { m_implementation->isHolding = true; });
}

void TestServer::release()
{
    m_implementation->change([this] { m_implementation->isHolding = false; });
}

QList<TestServer::Request> TestServer::requests(const QString& path) const
{
    const std::scoped_lock lock(m_implementation->mutex);
    QList<Request> matching = m_implementation->requests;
    matching.removeIf([&](const Request& request) { return !matches(path, request.path); });
    return matching;
}

int TestServer::hangUps() const
{
    return m_implementation->hangUps;
}

qint64 TestServer::bytesSent() const
{
    return m_implementation->bytesSent;
}

} // namespace vantorel::test
