#include "Sandbox/service/Http.h"

#include "Platform/system/Scheduler.h"

#include <QCoreApplication>
#include <QFile>

#include <httplib.h>

#include <future>

namespace vantorel::sandbox {
namespace {

Request translate(const httplib::Request& source)
{
    Request request{QString::fromStdString(source.method), QString::fromStdString(source.path)};
    for (const auto& [name, value] : source.params)
        request.query[QString::fromStdString(name)] = QString::fromStdString(value);
    for (const auto& [name, value] : source.headers)
        request.headers[QString::fromStdString(name).toLower()] = QString::fromStdString(value);
    request.body = QByteArray::fromStdString(
        source.is_multipart_form_data() ? source.get_file_value("Filedata").content : source.body);
    return request;
}

/// A pool of any size would run dry while answers are held back.
class ThreadPerConnection : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> work) override { std::thread(std::move(work)).detach(); }
    void shutdown() override {}
};

class Server : public httplib::SSLServer {
public:
    Server(int port, const Certificates& certificates, Responder responder)
        : SSLServer(QFile::encodeName(certificates.certificate), QFile::encodeName(certificates.key))
        , m_responder(std::move(responder))
    {
        new_task_queue = [] { return new ThreadPerConnection; };
        set_tcp_nodelay(true);
        set_keep_alive_max_count(std::numeric_limits<int>::max());
        set_read_timeout(1min);
        set_write_timeout(1min);
        set_socket_options([](socket_t socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        const Handler handler = std::bind_front(&Server::relay, this);
        Get(".*", handler).Post(".*", handler).Put(".*", handler).Delete(".*", handler);

        // The library's own backlog is so short that a burst of connections would wait for a second try.
        if (!is_valid() || !bind_to_port("127.0.0.1", port) || ::listen(svr_sock_, SOMAXCONN) != 0)
            throw Error(QString("Cannot listen on port %1").arg(port));
    }

private:
    using Promise = std::shared_ptr<std::promise<Answer>>;

    void relay(const httplib::Request& request, httplib::Response& target)
    {
        const auto promise = std::make_shared<std::promise<Answer>>();
        std::future<Answer> future = promise->get_future();
        post(qApp, [this, promise, copy = translate(request)] { m_scope.launch(respond(copy, promise)); });

        const Answer answer = future.get();
        target.status = answer.status;
        target.set_content(answer.body.constData(), answer.body.size(), answer.contentType.toStdString());
        for (const auto& [name, value] : answer.headers)
            target.set_header(name.toStdString(), value.toStdString());
    }

    Task<> respond(Request request, Promise promise)
    {
        try {
            promise->set_value(co_await m_responder(std::move(request)));
        } catch (const std::exception& error) {
            promise->set_value(Refusal(500, "INTERNAL_SERVER_ERROR", describe(error)).answer);
        }
    }

    Responder m_responder;
    TaskScope m_scope;
};

} // namespace

QString Request::cookie(const QString& name) const
{
    for (const QString& pair : headers.value("cookie").split(';')) {
        if (pair.section('=', 0, 0).trimmed() == name)
            return pair.section('=', 1).trimmed();
    }
    return {};
}

Answer Answer::json(const QJsonValue& value, int status)
{
    return {status, "application/json", jsonText(value)};
}

Answer Answer::html(const QString& text)
{
    return {200, "text/html; charset=utf-8", text.toUtf8(), {{"Cache-Control", "no-store"}}};
}

Answer Answer::redirect(const QString& address)
{
    return {.status = 302, .headers = {{"Location", address}}};
}

Refusal::Refusal(int status, const QString& code, const QString& description)
    : Error(description)
    , answer(Answer::json(QJsonObject{{"code", code}, {"description", description}}, status))
{}

void serveHttps(int port, const Certificates& certificates, Responder responder)
{
    std::thread([server = std::make_unique<Server>(port, certificates, std::move(responder))] {
        server->listen_after_bind();
    }).detach();
}

} // namespace vantorel::sandbox
