#pragma once

#include "Platform/system/Error.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace vantorel {

/// Header fields in order. Names keep their spelling, and are compared without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields)
        : m_fields(fields)
    {}

    std::optional<QByteArray> value(QByteArrayView name) const;
    /// One for each field of that name, as Set-Cookie needs.
    QByteArrayList values(QByteArrayView name) const;

    void add(const QByteArray& name, const QByteArray& value) { m_fields.emplace_back(name, value); }
    /// Replaces any field of that name.
    void set(const QByteArray& name, const QByteArray& value);
    void remove(QByteArrayView name);
    HttpHeaders overriddenBy(const HttpHeaders& others) const;

    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    QList<Field> m_fields;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    /// A Cookie header here takes the place of the stored cookies.
    HttpHeaders headers;
    QByteArray body;
};

struct HttpResponse {
    int statusCode = 0;
    /// Empty if the body went to a file.
    QByteArray data;
    HttpHeaders headers;
    /// Where the answer came from, after any redirects.
    QUrl url;

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};

/// No complete answer came. Its description never holds a header value, a path or a query.
class HttpError : public Error {
public:
    enum class Kind {
        /// Nothing was sent: the address or a header is not well formed.
        invalidRequest,
        connection,
        certificate,
        timedOut,
        /// Too many of them, one that leaves https, or one that takes a request for a range to another host.
        redirect,
        /// The answer is too large to keep in memory, or for its destination.
        tooLarge,
        /// The download cannot be written to its destination.
        file,
    };

    HttpError(Kind failure, const QString& description, std::optional<HttpResponse> partial = {});

    Kind kind;
    /// As much of the answer as came, if it had begun.
    std::optional<HttpResponse> response;
};

} // namespace vantorel
