#include "Platform/http/HttpSession.h"

#include "Platform/http/HttpExchange.h"

namespace vantorel {
namespace {

constexpr int kMaxRedirects = 16;
constexpr qsizetype kMaxBodyInMemory = 64 << 20;
/// A request body beyond this is a file on its way up, and takes as long as a download may.
constexpr qsizetype kMaxCallBody = 1 << 20;

bool isSameOrigin(const QUrl& one, const QUrl& other)
{
    const int usualPort = one.scheme() == "https" ? 443 : 80;
    return one.scheme() == other.scheme() && one.host() == other.host()
           && one.port(usualPort) == other.port(usualPort);
}

/// The request that `response` sends us on to, if it is a redirect.
std::optional<HttpRequest> redirected(const HttpSession& session, HttpRequest request,
                                      const HttpResponse& response)
{
    const int status = response.statusCode;
    const auto location = response.headers.value("Location");
    if (!location || !QList{301, 302, 303, 307, 308}.contains(status))
        return std::nullopt;

    const QUrl next = request.url.resolved(QUrl::fromEncoded(*location));
    const auto refusal = [&](const QString& reason) {
        return HttpError(HttpError::Kind::redirect, request.url.host() + ": " + reason, response);
    };
    if (next.scheme() != "https" && next.scheme() != request.url.scheme())
        throw refusal("A redirect leaves https");

    if (status == 303 || (status < 303 && request.method == "POST")) {
        request.method = "GET";
        request.body.clear();
        request.headers.remove("Content-Type");
    }
    if (!isSameOrigin(request.url, next)) {
        // A body holds what the caller meant for this host alone, such as an account and its password.
        if (!request.body.isEmpty())
            throw refusal("A request with a body is redirected to another host");
        // Without its header this would be a request for the whole, which would then pass for the part.
        if (request.headers.value("Range"))
            throw refusal("A request for a range is redirected to another host");
        HttpHeaders harmless;
        if (const auto agent = session.headers.value("User-Agent"))
            harmless.add("User-Agent", *agent);
        request.headers = harmless;
    }
    request.url = next;
    return request;
}

HttpRequest withCookies(const HttpSession& session, HttpRequest request)
{
    if (session.cookieStorage && !request.headers.value("Cookie")) {
        if (const QByteArray cookies = session.cookieStorage->headerFor(request.url); !cookies.isEmpty())
            request.headers.add("Cookie", cookies);
    }
    return request;
}

void keepCookies(const HttpSession& session, const HttpResponse& response)
{
    if (!session.cookieStorage)
        return;
    for (const QByteArray& cookie : response.headers.values("Set-Cookie"))
        session.cookieStorage->accept(cookie, response.url);
}

Task<> readToMemory(HttpExchange* exchange, HttpResponse* response, ProgressHandler onProgress)
{
    const auto append = [response](QByteArrayView bytes) {
        if (response->data.size() + bytes.size() > kMaxBodyInMemory)
            throw HttpError(HttpError::Kind::tooLarge, response->url.host() + ": The answer is too large");
        response->data.append(bytes);
    };
    co_await exchange->readBody(append, std::move(onProgress));
}

Task<> readToFile(HttpExchange* exchange, DownloadPlace place, ProgressHandler onProgress)
{
    DownloadFile file(std::move(place));
    co_await exchange->readBody([&file](QByteArrayView bytes) { file.write(bytes); }, std::move(onProgress));
    file.commit();
}

Task<HttpResponse> perform(HttpSession session, HttpRequest request, DownloadDestination destination,
                           ProgressHandler onProgress)
{
    const bool isTransfer = destination || request.body.size() > kMaxCallBody;
    const Duration deadline =
        Scheduler::shared().now()
        + (isTransfer ? session.resourceTimeout : std::min(session.resourceTimeout, session.exchangeTimeout));
    request.headers = session.headers.overriddenBy(request.headers);

    for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
        HttpRequest sent = withCookies(session, request);
        // Lengths and ranges must count the bytes of the file, not those of a compressed form.
        if (destination)
            sent.headers.set("Accept-Encoding", "identity");
        HttpExchange exchange(sent, session.extraCa, session.requestTimeout,
                              deadline - Scheduler::shared().now());

        HttpResponse response = co_await exchange.head(onProgress);
        keepCookies(session, response);
        if (auto next = redirected(session, request, response)) {
            request = std::move(*next);
            continue;
        }

        if (!request.body.isEmpty() || !response.isSuccess())
            onProgress = nullptr;
        try {
            if (destination && response.isSuccess())
                co_await readToFile(&exchange, destination(response), onProgress);
            else
                co_await readToMemory(&exchange, &response, onProgress);
        } catch (HttpError& error) {
            error.response = std::move(response);
            throw;
        }
        co_return response;
    }
    throw HttpError(HttpError::Kind::redirect, request.url.host() + ": Too many redirects");
}

} // namespace

double HttpProgress::fractionCompleted() const
{
    const qint64 total = totalUnitCount.value_or(0);
    return total > 0 ? static_cast<double>(completedUnitCount) / static_cast<double>(total) : 0;
}

Task<HttpResponse> HttpSession::send(HttpRequest request, ProgressHandler onProgress) const
{
    return perform(*this, std::move(request), nullptr, std::move(onProgress));
}

Task<HttpResponse> HttpSession::download(HttpRequest request, DownloadDestination destination,
                                         ProgressHandler onProgress) const
{
    return perform(*this, std::move(request), std::move(destination), std::move(onProgress));
}

} // namespace vantorel
