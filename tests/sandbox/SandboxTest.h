#pragma once

#include "Common/Deployment.h"
#include "Platform/http/HttpSession.h"
#include "tests/support/Sandbox.h"

namespace vantorel::test {

/// Speaks to the sandbox's service as a plain HTTP client.
class SandboxTest : public testing::Test {
protected:
    QString address(const QString& path) const
    {
        return "https://" + sandbox.manifest().serviceHost() + path;
    }

    /// With a body, the request is a POST.
    Task<HttpResponse> request(QString path, QString cookie = {}, QJsonValue body = {}) const
    {
        HttpRequest message{.url = QUrl(address(path)), .headers = {{"Cookie", cookie.toUtf8()}}};
        if (!body.isNull()) {
            message.method = "POST";
            message.headers.add("Content-Type", "application/json");
            message.body = jsonText(body);
        }
        const HttpSession session{.extraCa = Deployment::current().extraCa};
        co_return co_await session.send(message);
    }

    int statusOf(const QString& path, const QString& cookie, const QJsonValue& body = {}) const
    {
        return run(request(path, cookie, body)).statusCode;
    }

    static QString sessionCookie(const HttpResponse& response)
    {
        return QString::fromUtf8(response.headers.value("Set-Cookie").value_or("")).section(';', 0, 0);
    }

    QString signIn(qsizetype accountIndex = 0, const QString& deviceKey = "device") const
    {
        const auto& account = sandbox.account(accountIndex);
        return sessionCookie(run(request("/login/desktop", {},
                                         QJsonObject{{"account", account.userId},
                                                     {"password", account.password},
                                                     {"deviceKey", deviceKey}})));
    }

    Sandbox sandbox;
};

} // namespace vantorel::test
