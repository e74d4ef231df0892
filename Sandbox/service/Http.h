#pragma once

#include "Platform/system/Codable.h"
#include "Platform/system/Task.h"
#include "Sandbox/tls/Authority.h"

namespace vantorel::sandbox {

struct Request {
    QString method;
    QString path;
    QMap<QString, QString> query;
    /// By their names in lower case.
    QMap<QString, QString> headers;
    /// Of a multipart form, the content of the part "Filedata".
    QByteArray body;

    QString cookie(const QString& name) const;

    /// A member of the JSON body. Throws `DecodingError`.
    template <class T = QString>
    T field(const QString& name) const
    {
        return decode<T>(parseJson(body).toObject().value(name), CodingPath().member(name));
    }
};

struct Answer {
    int status = 200;
    QString contentType = "application/octet-stream";
    QByteArray body;
    QList<std::pair<QString, QString>> headers;

    static Answer json(const QJsonValue& value, int status = 200);
    static Answer html(const QString& text);
    static Answer redirect(const QString& address);
};

/// Thrown to answer a request with one of the service's error codes.
class Refusal : public Error {
public:
    Refusal(int status, const QString& code, const QString& description);

    Answer answer;
};

using Responder = std::function<Task<Answer>(Request)>;

/// Serves HTTPS on a loopback port until the process ends. `responder` runs on this thread's event loop,
/// and may take as long as it likes without holding other requests up. Throws `Error`.
void serveHttps(int port, const Certificates& certificates, Responder responder);

} // namespace vantorel::sandbox
