#pragma once

#include "Platform/system/Subject.h"
#include "tray/NavigationViewModel.h"

namespace vantorel {

/// The slim page that the service can place in the tray, until the user closes that revision of it.
class BannerViewModel {
public:
    /// After each login.
    void fetchBanner(const LoginInfo& loginInfo);

    /// At logout: hides the banner, forgets the user, and cancels whatever is on its way.
    void reset();

    Published<bool> hasSlimBanner;
    Published<bool> shouldUseMaxHeight;
};

} // namespace vantorel
