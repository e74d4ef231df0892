#pragma once

#include "toolkit/CommonErrorView.h"

#include <functional>

namespace vantorel {

/// The page that says that the service refuses this network address. Its size is fixed.
class IPRestrictedErrorView : public CommonErrorView {
public:
    /// `onRecheck` only starts the check: its task belongs to the caller, and outlives this page.
    IPRestrictedErrorView(std::function<void()> onRecheck, std::function<void()> onSwitchAccount);
};

} // namespace vantorel
