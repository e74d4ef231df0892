#include "Common/CommonConstants.h"
#include "Common/Formats.h"
#include "Networker/models/Session.h"
#include "Networker/models/User.h"
#include "Sandbox/base/Files.h"
#include "Sandbox/service/Service.h"

#include <QUrl>

namespace vantorel::sandbox {
namespace {

constexpr auto kAutoLoginFunction = "F056";

Answer withCookies(Answer answer, const Session& session)
{
    const auto set = [&](const QString& name, const QString& value) {
        answer.headers.emplace_back("Set-Cookie", name + '=' + value + "; Path=/; Secure; HttpOnly");
    };
    set(kSessionCookie, session.token);
    set("OBLEN_RE_LOC", kLocation);
    set("OBLEN_TE_LOC", kLocation);
    return answer;
}

} // namespace

Answer Service::welcome(const Session& session)
{
    const Account& account = session.account;
    m_conditions.currentUser = account.userId;
    saveConditions();
    appendLine(m_layout.issuedSecrets(), session.token.toUtf8());
    return withCookies(Answer::json(QJsonObject{{"userId", account.userId},
                                                {"name", account.name},
                                                {"userKey", account.userKey},
                                                {"userNumber", account.userNumber}}),
                       session);
}

Answer Service::signIn(const Call& call)
{
    const auto account = m_manifest.account(call.field("account"));
    if (!account || account->password != call.field("password"))
        throw Refusal(401, "INVALID_CREDENTIALS", "The account or the password is wrong");
    return welcome(m_sessions.open(*account, call.field("deviceKey")));
}

Answer Service::refresh(const Call& call)
{
    const auto session = m_sessions.refresh(call.cookie(kSessionCookie), call.field("deviceKey"));
    if (!session)
        throw Refusal(401, "UNAUTHORIZED", "The session has ended");
    return welcome(*session);
}

Answer Service::signOut(const Call& call)
{
    m_sessions.end(Sessions::withToken(call.cookie(kSessionCookie)));
    return acknowledge(call);
}

Answer Service::userInfo(const Call& call)
{
    const Account& account = call.session->account;
    const QStringList expand = call.query.value("expandFields").split(',');
    UserResponse user{.userId = account.userId,
                      .userName = account.name,
                      .userEmail = account.userId,
                      .tenantId = kTenant,
                      .domainId = kTenant,
                      .locale = "en_US",
                      .timeZone = "UTC",
                      .resourceLocation = kResourceLocation,
                      .drive = Drive{.storage = "DEFAULT"}};
    if (expand.contains("isDriveAdministrator"))
        user.drive->isDriveAdministrator = false;
    if (expand.contains("userDetail"))
        user.userDetail = UserDetail{.department = "Product Design", .company = kCompany};
    if (expand.contains("domainSetting")) {
        user.domainSetting = DomainSetting{.driveLink = LinkSetting{true, true, true, true},
                                           .useDrive = true,
                                           .useMessage = true,
                                           .shareDriveCreatePermission = Audience::all,
                                           .migrationToolPermission = Audience::administrators,
                                           .useFileRequest = true};
    }
    if (expand.contains("serviceFunction") && m_conditions.answersServiceFunction) {
        user.serviceFunction = ServiceFunction{
            .onServices = {"drive", "message"},
            .onServiceDetails = {CommonConstants::ServiceDetails::mailWeb},
            .onFunctionCodes = m_conditions.allowsAutoLogin ? QStringList{kAutoLoginFunction} : QStringList(),
            .usePrivateFolder = true};
    }
    return Answer::json(encode(user));
}

Answer Service::checkAcl(const Call& call)
{
    // The very words by which a real service says that the session is over for good.
    if (m_conditions.deniedUsers.contains(call.session->account.userId))
        throw Refusal(403, "ACCESS_DENIED", "Access is denied");
    const bool isRestricted = m_conditions.restrictedUsers.contains(call.session->account.userId);
    return Answer::json(encode(AclResponseModel{!isRestricted, isRestricted ? "Y" : "N", localAddress(),
                                                call.query.value("macAddress")}));
}

Answer Service::listSessions(const Call& call)
{
    SessionsListResponse list;
    for (const Session& session : m_sessions.all()) {
        if (session.account.userId == call.session->account.userId) {
            list.clients.append({session.clientKey, session.address(),
                                 dateToString(session.signedIn, DriveDateFormat::server)});
        }
    }
    return Answer::json(encode(list));
}

Answer Service::kickOut(const Call& call)
{
    const auto target = call.field<std::optional<QString>>("clientKey");
    const auto spared = call.field<std::optional<QString>>("excludedClientKey");
    const QList<Session> ended = m_sessions.end([&](const Session& session) {
        return session.account.userId == call.session->account.userId && session.clientKey != spared
               && session.clientKey == target.value_or(session.clientKey);
    });

    KickoutResponse result;
    for (const Session& session : ended) {
        result.kickedOutClientKeys << session.clientKey;
        try {
            pushKickOut(session, MqttMessageDetail{.kickoutReason = KickoutReason::byUser});
        } catch (const Error& error) {
            print("A session was ended, but not told so: " + describe(error));
        }
    }
    return Answer::json(encode(result));
}

Answer Service::transferCode(const Call& call)
{
    const QString code = randomToken();
    m_transferCodes.insert(code, call.session->token);
    appendLine(m_layout.issuedSecrets(), code.toUtf8());
    return Answer::json(encode(UserToken{.returnMessage = "OK", .data = code, .returnCode = "0"}));
}

Answer Service::transfer(const Call& call)
{
    const QString code = call.query.value("code");
    // In a query, the plus signs of Base64 are read as blanks.
    const QString encoded = call.query.value("redirectUrl").replace(' ', '+');
    const QString target = QString::fromUtf8(QByteArray::fromBase64(encoded.toLatin1()));
    if (!(target + '/').startsWith(address("/")))
        throw Refusal(400, "INVALID_PARAMETER", "The page is not one of this service");

    // No host can set a cookie for plain "localhost" but that host itself.
    if (call.headers.value("host") != m_manifest.serviceHost()) {
        return Answer::redirect(address(call.path + "?redirectUrl=" + QUrl::toPercentEncoding(encoded)
                                        + "&code=" + QUrl::toPercentEncoding(code)));
    }
    const auto session = m_sessions.live(m_transferCodes.take(code));
    return session ? withCookies(Answer::redirect(target), *session) : Answer::redirect(target);
}

} // namespace vantorel::sandbox
