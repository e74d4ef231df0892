#pragma once

#include "Platform/http/CookieStorage.h"
#include "Platform/http/DownloadFile.h"
#include "Platform/http/HttpMessage.h"
#include "Platform/system/Scheduler.h"

namespace vantorel {

/// How much of the request's body has gone out or, if it has none, how much of the answer has come.
struct HttpProgress {
    qint64 completedUnitCount = 0;
    /// Absent if the server does not tell.
    std::optional<qint64> totalUnitCount;

    /// From 0 to 1; 0 while the total is unknown.
    double fractionCompleted() const;

    bool operator==(const HttpProgress&) const = default;
};

using ProgressHandler = std::function<void(const HttpProgress&)>;

/// The settings that requests are sent with. It is a cheap value, and each request takes its own copy:
///
///     const auto response = co_await HttpSession{.extraCa = deployment.extraCa}.send({.url = url});
///
/// An answer of any status is returned; all else throws `HttpError`. Cancelling the task aborts the request.
/// Nothing is cached. Redirects are followed, but never from https to http; another host gets no header
/// of ours but this session's User-Agent, and never a body.
struct HttpSession {
    /// A PEM file of authorities to trust besides the system's; empty for none.
    QString extraCa;
    /// Sent with each request, unless it has its own of that name.
    HttpHeaders headers;
    /// Without one, cookies are neither sent nor kept.
    std::shared_ptr<CookieStorage> cookieStorage;
    /// How long the server may be silent.
    Duration requestTimeout = 30s;
    /// How long the whole transfer of a file may take.
    Duration resourceTimeout = 3600s;
    /// How long a request whose answer is kept in memory may take as a whole, unless it sends a file: an
    /// honest service answers within one silence, and one that trickles a byte at a time would otherwise keep
    /// the caller waiting for the whole transfer's hour.
    Duration exchangeTimeout = 120s;

    Task<HttpResponse> send(HttpRequest request, ProgressHandler onProgress = {}) const;

    /// Only a complete answer with a status of 200 to 299 reaches the destination. The body of any other
    /// status is in the response, as with `send`.
    Task<HttpResponse> download(HttpRequest request, DownloadDestination destination,
                                ProgressHandler onProgress = {}) const;
};

} // namespace vantorel
