#pragma once

#include "Platform/system/Task.h"
#include "QXLogin/LoginInfo.h"

#include <QUrl>

namespace vantorel {

/// The ways out of the application: to the drive's folder, and to the service's pages in the browser.
/// Every call returns at once, and a failure goes to the log.
class NavigationViewModel {
public:
    enum class WebPage { home, trash, personalInfo, mySettings };

    /// Without a login, opens the drive of the user who signed in last.
    void openFinder(const std::optional<LoginInfo>& loginInfo);

    void openPersonalInfo(const std::optional<LoginInfo>& loginInfo);

    /// With a login the user arrives signed in.
    void openWebPage(WebPage page, const std::optional<LoginInfo>& loginInfo = std::nullopt);

    /// Opens `url` through the service's transfer page, which signs the browser in with a one-time code.
    /// An address on no host of the deployment's is opened as it is: the login is for the service alone.
    void openWithTransferCode(const QUrl& url, const LoginInfo& loginInfo);

    /// For the logout: a code that is still on its way signs no browser in.
    void cancelTransfers() { m_transfers.cancelAll(); }

private:
    TaskScope m_transfers;
};

} // namespace vantorel
