#include "QXLogin/AuthService.h"

#include "Common/Deployment.h"
#include "Common/Device.h"
#include "Networker/ServerConfiguration.h"
#include "Platform/http/HttpSession.h"

namespace vantorel::AuthService {
namespace {

using Kind = SSOLoginError::Kind;

struct Account {
    QString userId;
    QString name;
    QString userKey;
    qint64 userNumber = 0;
    CODABLE(userId, name, userKey, userNumber)
};

Task<HttpResponse> call(ServiceMode mode, QString path, QJsonObject body, QString cookieHeader)
{
    const ServerConfiguration configuration{.serverPhase = static_cast<ServerPhase>(mode)};
    body.insert("deviceKey", Device::clientKey());
    HttpRequest request{
        .method = "POST",
        .url = QUrl(configuration.baseURL(ServiceHost::auth) + path),
        .headers = {{"Content-Type", "application/json"}, {"User-Agent", Device::userAgent().toUtf8()}},
        .body = jsonText(body)};
    if (!cookieHeader.isEmpty())
        request.headers.add("Cookie", cookieHeader.toUtf8());

    HttpResponse response;
    try {
        response = co_await HttpSession{.extraCa = Deployment::current().extraCa}.send(request);
    } catch (const HttpError& error) {
        SSOLoginError failure(Kind::unavailable, describe(error));
        failure.isCertificateRefused = error.kind == HttpError::Kind::certificate;
        throw failure;
    }
    if (response.isSuccess())
        co_return response;
    const Kind kind = response.statusCode == 401   ? Kind::refused
                      : response.statusCode == 403 ? Kind::forbidden
                                                   : Kind::unavailable;
    throw SSOLoginError(kind, QString("The auth host answered with status %1").arg(response.statusCode));
}

/// A cookie that the answer does not set stays as it was in `login`.
LoginInfo updated(LoginInfo login, const HttpResponse& response)
{
    try {
        const auto account = fromJson<Account>(response.data);
        login.user = {account.name, account.userId};
        login.userKey = account.userKey;
        login.userNumber = account.userNumber;
    } catch (const DecodingError& error) {
        throw SSOLoginError(Kind::unavailable, describe(error));
    }
    login.deviceKey = Device::clientKey();
    for (const QString cookie : response.headers.values("Set-Cookie")) {
        const QString name = cookie.left(cookie.indexOf('=') + 1);
        if (name.isEmpty())
            continue;
        login.cookies.removeIf([&](const QString& older) { return older.startsWith(name); });
        login.cookies << cookie;
    }
    if (login.user.userID.isEmpty() || login.cookies.isEmpty())
        throw SSOLoginError(Kind::unavailable, "The auth host's answer holds no login");
    return login;
}

} // namespace

Task<LoginInfo> signIn(ServiceMode mode, QString account, QString password)
{
    co_return updated(
        {}, co_await call(mode, "/login/desktop", {{"account", account}, {"password", password}}, {}));
}

Task<LoginInfo> refresh(ServiceMode mode, LoginInfo login)
{
    co_return updated(login, co_await call(mode, "/login/desktop/refresh", {}, login.cookieHeader()));
}

Task<> signOut(ServiceMode mode, LoginInfo login)
{
    co_await call(mode, "/logout", {}, login.cookieHeader());
}

} // namespace vantorel::AuthService
