#include "Networker/targets/TargetType.h"

#include "Platform/system/Overloaded.h"

#include <QUuid>

namespace vantorel {
namespace {

QByteArray urlEncoded(const RequestParameters& parameters)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : parameters.asKeyValueRange()) {
        if (value)
            pairs << name.toUtf8() + '=' + QUrl::toPercentEncoding(*value, "/?");
    }
    return pairs.join('&');
}

} // namespace

RequestBody RequestBody::json(const QJsonValue& json)
{
    return {"application/json", vantorel::jsonText(json)};
}

RequestBody RequestBody::jsonText(const RequestParameters& parameters)
{
    QJsonObject object;
    for (const auto& [name, value] : parameters.asKeyValueRange())
        object.insert(name, encode(value));
    return json(object);
}

RequestBody RequestBody::form(const RequestParameters& parameters)
{
    return {"application/x-www-form-urlencoded; charset=utf-8", urlEncoded(parameters)};
}

RequestBody RequestBody::multipart(const QByteArray& name, const QByteArray& data)
{
    const QByteArray boundary = QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArrayList lines{"--" + boundary,
                               "Content-Disposition: form-data; name=\"" + name + '"',
                               "Content-Type: application/octet-stream",
                               "",
                               data,
                               "--" + boundary + "--",
                               ""};
    return {"multipart/form-data; boundary=" + boundary, lines.join("\r\n")};
}

QString TargetType::baseURL() const
{
    return match(
        base, [this](ServiceHost host) { return config.baseURL(host); },
        [](const QString& url) { return url; });
}

QString TargetType::path() const
{
    QString text;
    for (const QString& segment : segments)
        text += '/' + QUrl::toPercentEncoding(segment, "!$&'()*+,;=:@");
    return text;
}

QString TargetType::description() const
{
    const auto* const address = std::get_if<QString>(&base);
    return method + ' ' + (address ? address->section('?', 0, 0) : path());
}

HttpRequest TargetType::urlRequest() const
{
    // No encoding protects these: a server would read each as a step to another resource.
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == "." || segment == "..")
            throw Error('"' + segment + "\" cannot be part of a path");
    }

    QUrl url(baseURL() + path(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw Error("The address does not parse");
    if (const QString added = urlEncoded(query); !added.isEmpty()) {
        const QString existing = url.query(QUrl::FullyEncoded);
        url.setQuery(existing.isEmpty() ? added : existing + '&' + added);
    }

    HttpHeaders described;
    if (!body.contentType.isEmpty())
        described.add("Content-Type", body.contentType);
    return {method, url, described.overriddenBy(headers), body.bytes};
}

} // namespace vantorel
