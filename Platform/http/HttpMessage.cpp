#include "Platform/http/HttpMessage.h"

namespace vantorel {
namespace {

bool isNamed(const HttpHeaders::Field& field, QByteArrayView name)
{
    return field.first.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QByteArray> HttpHeaders::value(QByteArrayView name) const
{
    const QByteArrayList all = values(name);
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

QByteArrayList HttpHeaders::values(QByteArrayView name) const
{
    QByteArrayList all;
    for (const Field& field : m_fields) {
        if (isNamed(field, name))
            all << field.second;
    }
    return all;
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
    remove(name);
    add(name, value);
}

void HttpHeaders::remove(QByteArrayView name)
{
    m_fields.removeIf([&](const Field& field) { return isNamed(field, name); });
}

HttpHeaders HttpHeaders::overriddenBy(const HttpHeaders& others) const
{
    HttpHeaders merged = *this;
    for (const auto& [name, value] : others)
        merged.set(name, value);
    return merged;
}

HttpError::HttpError(Kind failure, const QString& description, std::optional<HttpResponse> partial)
    : Error(description)
    , kind(failure)
    , response(std::move(partial))
{}

} // namespace vantorel
