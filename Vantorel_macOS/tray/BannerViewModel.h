#pragma once

#include "Networker/models/Banner.h"
#include "Platform/system/Subject.h"
#include "settings/SettingsStorage.h"
#include "support/Debouncer.h"
#include "tray/NavigationViewModel.h"

namespace vantorel {

/// The slim page that the service can place in the tray, until the user closes that revision of it.
class BannerViewModel {
public:
    /// After each login.
    void fetchBanner(const LoginInfo& loginInfo);

    /// At logout: hides the banner, forgets the user, and cancels whatever is on its way.
    void reset();

    /// The page to show, in the app language.
    std::optional<QUrl> bannerURL() const;

    /// With `persist` it stays closed until the service publishes a new revision.
    void closeBanner(bool persist);

    /// Whether the page is taller than the collapsed banner. Of a burst of reports the last counts.
    void updateScrollIndicator(bool hasScroll);

    /// Opens a link of the banner in the browser, signed in; an empty one stands for the banner itself.
    void handleBannerNavigation(const QUrl& link);

    Published<bool> hasSlimBanner;
    Published<bool> shouldUseMaxHeight;

private:
    Task<> fetchBannerSections();

    /// The banner's own record of the user, apart from their settings. It keeps the closed revision.
    std::optional<SettingsStorage> m_storage;
    /// Those meant for the tray, in the service's order.
    QList<Banner> m_banners;
    NavigationViewModel m_navigationViewModel;
    Debouncer m_scrollDebouncer;
    TaskScope m_fetch;
};

} // namespace vantorel
