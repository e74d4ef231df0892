#pragma once

#include "Networker/ServerConfiguration.h"
#include "Platform/http/DownloadFile.h"

#include <variant>

namespace vantorel {

/// Sent in the order of their names. One without a value is left out.
using RequestParameters = QMap<QString, std::optional<QString>>;

struct RequestBody {
    QByteArray contentType;
    QByteArray bytes;

    static RequestBody json(const QJsonValue& json);
    /// A JSON object whose members are all strings.
    static RequestBody jsonText(const RequestParameters& parameters);
    static RequestBody form(const RequestParameters& parameters);
    static RequestBody multipart(const QByteArray& name, const QByteArray& data);
};

/// The description of one request. It does nothing until a provider sends it.
struct TargetType {
    /// A host of the service, or an absolute address that the service has handed out.
    std::variant<ServiceHost, QString> base = ServiceHost::api;
    QByteArray method = "GET";
    /// Whatever a segment holds, it stays one segment.
    QStringList segments;
    RequestParameters query;
    RequestBody body;
    HttpHeaders headers;
    /// If set, a successful answer goes to a file.
    DownloadDestination destination;
    /// The answer is as good as a password, and must not be logged.
    bool hasSecretAnswer = false;
    /// Chooses the host. A manager replaces it with its own.
    ServerConfiguration config;

    /// Throws `DeploymentError`.
    QString baseURL() const;
    /// Percent-encoded.
    QString path() const;
    /// For the log.
    QString description() const;

    /// Throws `Error` if the address does not parse, or a segment is "", "." or "..".
    HttpRequest urlRequest() const;
};

} // namespace vantorel
