#include "Networker/CookieText.h"

#include "Common/Deployment.h"
#include "tests/support/Testing.h"

namespace vantorel::test {
namespace {

TEST(CookieText, ALineGivesACookieWithEveryAttributeThatTheServiceSet)
{
    qputenv("TZ", "JST-9");
    const std::pair<const char*, const char*> cases[]{
        {"a=b", "a=b; domain=.given; path=/"},
        {" \ta=b=c= ;PATH=/p=q; Domain=.own;SECURE=no; httponly; SameSite=strict",
         "a=b=c=; secure; HttpOnly; SameSite=Strict; domain=.own; path=/p"},
        {"a=b; SameSite=Lax", "a=b; SameSite=Lax; domain=.given; path=/"},
        {"a=b; SameSite=None; Secure", "a=b; secure; SameSite=None; domain=.given; path=/"},
        {"a=b; SameSite=sometimes", "a=b; domain=.given; path=/"},
        {"a=; path=/1; path=/2; domain; path =/3", "a=; domain=.given; path=/2"},
        {"a=b; domain=", "a=b; path=/"},
        {"a=b; expires=2200-01-01T09:00:00Z",
         "a=b; expires=Wed, 01-Jan-2200 00:00:00 GMT; domain=.given; path=/"},
        {"a=b; expires=Wed, 01 Jan 2200 00:00:00 GMT",
         "a=b; expires=Wed, 01-Jan-2200 00:00:00 GMT; domain=.given; path=/"},
        {"a=b; expires=someday", "a=b; domain=.given; path=/"},
        {"a; b=c", "none"},
        {"=b", "none"},
        {"", "none"},
        {"a=b\rEvil: 1", "none"},
    };
    for (const auto& [line, expected] : cases) {
        const auto cookie = toCookie(line, ".given");
        EXPECT_EQ(cookie ? cookie->toRawForm() : "none", expected) << line;
    }

    // A maximum age counts from now and outweighs an expiry in either order.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const char* line : {"a=b; Max-Age=60; expires=Wed, 01 Jan 2200 00:00:00 GMT",
                             "a=b; expires=2200-01-01T09:00:00Z; max-age=60"}) {
        const QDateTime expiry = toCookie(line, ".given")->expirationDate();
        EXPECT_TRUE(expiry >= now.addSecs(59) && expiry <= now.addSecs(70)) << line;
    }
    EXPECT_LT(toCookie("a=b; Max-Age=0", ".given")->expirationDate(), QDateTime::currentDateTimeUtc());
    EXPECT_LT(toCookie("a=b; Max-Age=99999999999999", ".given")->expirationDate(), now.addYears(2));
    EXPECT_TRUE(toCookie("a=b; Max-Age=soon", ".given")->isSessionCookie());
}

TEST(CookieText, TheCookieDomainDecidesWhichHostsGetTheLogin)
{
    for (const auto& [cookieDomain, onSubdomain] :
         {std::pair{".drive.example", "b=2; a=3"}, {"drive.example", ""}}) {
        Deployment::setCurrent({.domains = {{"dalvenor", {.cookieDomain = cookieDomain}}}});
        CookieStorage::shared()->clear();
        const auto storage = toCookieStorage("a=1\n\nnothing\nb=2; secure\na=3");
        EXPECT_EQ(storage->headerFor(QUrl("https://drive.example/")), "b=2; a=3");
        EXPECT_EQ(storage->headerFor(QUrl("https://api.drive.example/")), onSubdomain);
        EXPECT_EQ(storage->headerFor(QUrl("http://drive.example/")), "a=3");
        EXPECT_EQ(storage->headerFor(QUrl("https://otherdrive.example/")), "");
    }
}

TEST(CookieText, NamedValuesArePickedOutAndTheLaterOneWins)
{
    const auto values = getMapFromCookieString("a=1; b=x=y \n\tc= 3;a=2;d=;e;=f;g =1;A=9;h=1",
                                               {"a", "b", "c", "d", "e", "g", ""});
    EXPECT_EQ(values, (QMap<QString, QString>{{"a", "2"}, {"b", "x=y"}, {"c", " 3"}}));
}

} // namespace
} // namespace vantorel::test
