#pragma once

#include "Platform/http/HttpMessage.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace vantorel::test {

/// An HTTPS server on loopback that records what arrives and answers what it was told to, or else 404.
/// Making one points every host of the current deployment at it, and has the deployment trust its CA.
///
///     TestServer server;
///     server.answer("GET", "/v1/addon-clients", {.body = R"({"clients": []})"});
///     server.answer("POST", "/v1/addon-clients/kick-out", TestServer::refusal("FORBIDDEN"));
class TestServer {
public:
    struct Request {
        QByteArray method;
        /// Both as they were on the wire.
        QString path;
        QString query;
        HttpHeaders headers;
        QByteArray body;

        /// Decoded, from the query.
        QString parameter(const QString& name) const;
        QJsonObject json() const;
    };

    struct Answer {
        enum class Ending {
            complete,
            /// Promises more than the body, and hangs up after it.
            cutOff,
            /// Promises more than the body, and falls silent after it.
            stalled,
        };

        int status = 200;
        QByteArray body;
        /// The content type is JSON unless it is given here.
        HttpHeaders headers;
        Ending ending = Ending::complete;
        /// How often the body is repeated, for an answer too large to hold.
        qint64 copies = 1;
    };

    /// Runs on a thread of the server.
    using Handler = std::function<Answer(const Request&)>;

    /// The service's error body.
    static Answer refusal(const QString& code, const QString& description = {}, int status = 403);

    /// Its certificate is for those hosts, or else for the loopback's names.
    explicit TestServer(const QStringList& certifiedHosts = {});
    ~TestServer();

    /// "localhost:<port>".
    QString host() const;
    QString url(const QString& path = {}) const { return "https://" + host() + path; }
    QString caFile() const;

    /// "*" stands for any method, and at the end of a path for any rest. The latest match holds.
    void answer(const QByteArray& method, const QString& path, const Answer& answer);
    void handle(const QByteArray& method, const QString& path, Handler handler);

    /// From now on requests are recorded, but not answered before `release`.
    void hold();
    void release();

    /// In the order of their arrival.
    QList<Request> requests(const QString& path = "*") const;
    /// How many clients have hung up while an answer of several copies was going out.
    int hangUps() const;
    /// How many bytes of answers of several copies have been handed to the connections.
    qint64 bytesSent() const;

private:
    class Implementation;
    std::unique_ptr<Implementation> m_implementation;
};

} // namespace vantorel::test
