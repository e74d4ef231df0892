#include "Sandbox/service/Service.h"

#include "Sandbox/base/Files.h"

#include <QRegularExpression>

namespace vantorel::sandbox {
namespace {

constexpr auto kUploadPath = "/upload/";
constexpr auto kSignInPath = "/login/desktop";

enum class Access {
    anyone,
    signedIn,
    /// Signed in, and from an address that is not restricted.
    admitted,
};

/// What the last * of `pattern` stands for; nothing if the path does not match.
std::optional<QString> matchPath(const QString& pattern, const QString& path)
{
    static QHash<QString, QRegularExpression> compiled;
    if (!compiled.contains(pattern)) {
        const QString expression = QRegularExpression::escape(pattern).replace("\\*", "(.*)");
        compiled.insert(pattern, QRegularExpression(QRegularExpression::anchoredPattern(expression)));
    }
    const QRegularExpressionMatch match = compiled[pattern].match(path);
    return match.hasMatch() ? std::optional(match.capturedTexts().last()) : std::nullopt;
}

std::optional<QString> firstMatching(const QStringList& patterns, const QString& path)
{
    for (const QString& pattern : patterns) {
        if (matchPath(pattern, path))
            return pattern;
    }
    return std::nullopt;
}

} // namespace

Service::Service(const Layout& layout)
    : m_layout(layout)
    , m_manifest(layout.manifest())
    , m_certificates(certificatesIn(layout.tls()))
    , m_broker(layout.broker(), m_certificates.authority, m_manifest.brokerPort)
    , m_sessions(layout.file("service/sessions.json"), m_broker)
    , m_journal(layout.journal())
    , m_verbs(m_manifest, Role::service, std::bind_front(&Service::carryOut, this))
{
    if (QFile::exists(layout.conditions()))
        m_conditions = fromJson<Conditions>(contentsOf(layout.conditions()));
    else
        m_sessions.end([](const Session& session) { return session.otherAddress.has_value(); });
    if (!m_journal.open(QIODevice::Append | QIODevice::Unbuffered))
        throw Error("Cannot write " + m_journal.fileName());
    serveHttps(m_manifest.servicePort, m_certificates, std::bind_front(&Service::receive, this));
}

Task<Answer> Service::receive(Request request)
{
    const Call call{request, {}, m_sessions.live(request.cookie(kSessionCookie))};
    record(call);
    if (call.path.startsWith(kUploadPath) && m_conditions.uploadDelay > 0)
        co_await sleepFor(Duration(m_conditions.uploadDelay));

    Answer answer;
    try {
        answer = route(call);
    } catch (const Refusal& refusal) {
        answer = refusal.answer;
    } catch (const DecodingError& error) {
        answer = Refusal(400, "BAD_REQUEST", describe(error)).answer;
    }

    while (const auto pattern = firstMatching(m_held.keys(), call.path)) {
        const Deferred<> released = m_held[*pattern].emplace_back();
        co_await released;
    }
    co_return answer;
}

Answer Service::route(Call call)
{
    struct Route {
        const char* method;
        const char* pattern;
        Access access;
        Answer (Service::*handler)(const Call&);
    };
    using enum Access;
    static constexpr auto kRoutes = std::to_array<Route>({
        {"POST", kSignInPath, anyone, &Service::signIn},
        {"POST", "/login/desktop/refresh", anyone, &Service::refresh},
        {"POST", "/logout", anyone, &Service::signOut},
        {"GET", "/a/login/transfer/getCode", admitted, &Service::transferCode},
        {"GET", "/login/web/transferByCode", anyone, &Service::transfer},
        {"GET", "/auth/v1/domain-acl/user/check", signedIn, &Service::checkAcl},
        {"GET", "/v1/users/me", admitted, &Service::userInfo},
        {"GET", "/v1/addon-clients", admitted, &Service::listSessions},
        {"POST", "/v1/addon-clients/kick-out", admitted, &Service::kickOut},

        {"GET", "/v1/users/me/quota", admitted, &Service::quota},
        {"GET", "*/v1/files", admitted, &Service::listFolder},
        {"POST", "*/v1/files/*/createfolder", admitted, &Service::createFolder},
        {"POST", "*/v1/files/*/lock", admitted, &Service::lock},
        {"GET", "*/v1/files/*/lock", admitted, &Service::lockInfo},
        {"DELETE", "*/v1/files/*/lock", admitted, &Service::unlock},
        {"POST", "*/v1/files/*", admitted, &Service::checkUpload},
        {"POST", "/upload/*", admitted, &Service::upload},
        {"GET", "/download/*", admitted, &Service::download},
        {"PUT", "/k/brisolt/r/*", anyone, &Service::storeLog},

        {"GET", "/guidance/guidance-api/v1.0/api/banner/get", signedIn, &Service::banners},
        {"GET", "/banner/*", signedIn, &Service::bannerPage},
        {"GET", NoticeList::path, anyone, &Service::notices},
        {"GET", "/packages/*", anyone, &Service::package},
        {"GET", "/cc", anyone, &Service::acknowledge},
        {"POST", "/brannic/api/v1/*/event", anyone, &Service::acknowledge},
        {"GET", "*", anyone, &Service::page},
    });

    if (firstMatching(m_conditions.failingPaths, call.path))
        throw Refusal(503, "SERVICE_UNAVAILABLE", "The service is unavailable");
    for (const Route& route : kRoutes) {
        const auto id = call.method == route.method ? matchPath(route.pattern, call.path) : std::nullopt;
        if (!id)
            continue;
        if (route.access != anyone && !call.session)
            throw Refusal(401, "UNAUTHORIZED", "The session cookie is not valid");
        if (route.access == admitted && m_conditions.restrictedUsers.contains(call.session->account.userId))
            throw Refusal(403, "IP_ADDRESS_RESTRICTED", "The address is restricted: " + localAddress());
        call.id = *id;
        return (this->*route.handler)(call);
    }
    throw Refusal(404, "NOT_FOUND", "The sandbox does not have this call");
}

void Service::record(const Call& call)
{
    const bool omitsBody =
        call.path == kSignInPath || call.path.startsWith(kUploadPath) || call.method == "PUT";
    const ReceivedRequest entry{call.method, call.path, call.query,
                                call.session ? call.session->account.userId : QString(),
                                omitsBody ? QString() : QString::fromUtf8(call.body)};
    m_journal.write(toJson(entry) + '\n');
}

void Service::saveConditions()
{
    save(m_layout.conditions(), toJson(m_conditions));
}

} // namespace vantorel::sandbox
