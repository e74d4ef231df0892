#include "tray/NavigationViewModel.h"

#include "Common/CommonConstants.h"
#include "Common/Deployment.h"
#include "Logger/LazyLogger.h"
#include "Networker/CookieText.h"
#include "Networker/Networker.h"
#include "Platform/desktop/Workspace.h"
#include "QXLogin/SSOLogin.h"
#include "support/VantorelError.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vantorel {
namespace {

using WebPage = NavigationViewModel::WebPage;

constexpr auto kLocationCookie = "OBLEN_TE_LOC";

const char* path(WebPage page)
{
    switch (page) {
    case WebPage::trash: return "/drive/web/trash";
    case WebPage::personalInfo: return "/v2/personal-info-settings";
    case WebPage::mySettings: return "/settings/my";
    case WebPage::home: break;
    }
    return "";
}

QUrl address(const QString& host, const char* path)
{
    return QUrl("https://" + host + path, QUrl::StrictMode);
}

std::optional<SyncDomain> registeredDomain(const QString& identifier)
{
    const QList<SyncDomain> domains = SyncDomains::all();
    const auto found = std::ranges::find(domains, identifier, &SyncDomain::identifier);
    return found == domains.end() ? std::nullopt : std::optional(*found);
}

QString rootFolder(const std::optional<SyncDomain>& domain)
{
    const auto failure = [](const QString& why) { return VantorelError(VantorelError::Kind::xpcError, why); };
    if (!domain)
        throw failure("Noo manager");
    const QFileInfo root(domain->userVisiblePath(SyncDomain::rootItem).value_or(QString()));
    if (!root.exists())
        throw failure("No visible URL for root container");
    if (!root.isDir() || !root.isReadable())
        throw failure("Can't access URL " + QUrl::fromLocalFile(root.filePath()).toString());
    return root.filePath();
}

/// The page opens without a code too, and then asks the user to sign in.
Task<QString> transferCode()
{
    updateServerPhase(Networker::shared());
    try {
        co_return (co_await Networker::shared().getToken()).value_or(QString());
    } catch (const Error&) {
        co_return QString();
    }
}

/// The pages that the program itself opens in the browser, on a host of the deployment as it is written for
/// this phase. Only the host's exact name counts: a page elsewhere that names one of ours in its path, its
/// query, its user or a longer host is another site, which must not receive the user's login.
bool isOwnPage(const QUrl& target)
{
    if (target.scheme() != "https" || !target.userInfo().isEmpty() || target.host().isEmpty())
        return false;
    const Deployment& deployment = Deployment::current();
    const QStringList prefixes{"", CommonConstants::Phase::prefix("alpha.", "stage."),
                               CommonConstants::Phase::prefix("alpha-", "stage-")};
    for (const QString& host : {deployment.web, deployment.contact, deployment.help}) {
        for (const QString& prefix : prefixes) {
            const QUrl own("https://" + prefix + host, QUrl::StrictMode);
            if (own.isValid() && !own.host().isEmpty() && own.host() == target.host()
                && own.port(443) == target.port(443))
                return true;
        }
    }
    return false;
}

Task<> transfer(QUrl transferPage, QUrl target)
{
    const QString code = co_await transferCode();
    // The service takes the "+", "/" and "=" of the Base64 text as they are.
    const QString query = "redirectUrl=" + target.toEncoded().toBase64();
    transferPage.setQuery(query + "&code=" + QUrl::toPercentEncoding(code));
    // Anyone on this computer could read the code on the browser's command line, and sign in with it.
    if (Workspace::openPrivateWebAddress(transferPage))
        co_return;
    transferPage.setQuery(query + "&code=");
    Workspace::openWebAddress(transferPage);
}

} // namespace

void NavigationViewModel::openFinder(const std::optional<LoginInfo>& loginInfo)
{
    const auto user = loginInfo ? loginInfo->user : UserManager::getLoginUser();
    if (!user)
        return;

    LazyLogger log(LogCategory::fileManager, "Click openFinder");
    try {
        const auto domain = registeredDomain(loginInfo ? loginInfo->domain().identifier : user->userID);
        if (domain || loginInfo)
            Workspace::reveal(rootFolder(domain));
    } catch (const Error& error) {
        log.error(describe(error));
    }
}

void NavigationViewModel::openPersonalInfo(const std::optional<LoginInfo>& loginInfo)
{
    const QString host = CommonConstants::Phase::prefix("alpha-", "stage.") + Deployment::current().contact;
    if (loginInfo)
        openWithTransferCode(address(host, path(WebPage::personalInfo)), *loginInfo);
}

void NavigationViewModel::openWebPage(WebPage page, const std::optional<LoginInfo>& loginInfo)
{
    const QString host = CommonConstants::Phase::prefix("alpha.", "stage.") + Deployment::current().web;
    if (loginInfo)
        openWithTransferCode(address(host, path(page)), *loginInfo);
    else
        Workspace::openWebAddress(address(host, path(page)));
}

void NavigationViewModel::openWithTransferCode(const QUrl& url, const LoginInfo& loginInfo)
{
    // With a dot or a slash in it, the cookie would send the code to a host of its own choosing.
    static const QRegularExpression hostLabel(R"(\A[A-Za-z0-9-]+\z)");
    const QString location =
        getMapFromCookieString(loginInfo.cookieHeader(), {kLocationCookie}).value(kLocationCookie);
    const QUrl transferPage = address(location + '-' + CommonConstants::Phase::prefix("alpha-", "stage-")
                                          + Deployment::current().webAuth,
                                      "/login/web/transferByCode");

    if (!isOwnPage(url)) {
        Logger::info(LogCategory::webPage, "Opening a page of another site without signing the browser in");
        Workspace::openWebAddress(url);
    } else if (!hostLabel.match(location).hasMatch() || !transferPage.isValid())
        Logger::error(LogCategory::webPage,
                      "Cannot open the page: the location cookie is missing or not part of a host name");
    else if (url.isValid())
        m_transfers.launch(transfer(transferPage, url));
}

} // namespace vantorel
