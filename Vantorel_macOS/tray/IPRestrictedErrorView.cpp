#include "tray/IPRestrictedErrorView.h"

#include "Common/Formats.h"
#include "Common/Localization.h"
#include "status/AccessRestrictionManager.h"

namespace vantorel {
namespace {

/// Room for any address; the text is the service's, and must not push the buttons off the page.
constexpr qsizetype kAddressLimit = 100;

QString messageText(const std::optional<QString>& address)
{
    return localized("exp_conditional_access_sub")
        .replace("\\n", "\n")
        .replace("{{ip}}", truncate(address.value_or(QString()).simplified(), kAddressLimit));
}

} // namespace

IPRestrictedErrorView::IPRestrictedErrorView(std::function<void()> onRecheck,
                                             std::function<void()> onSwitchAccount)
    : CommonErrorView({
          .title = localized("exp_conditional_access_title"),
          .mainButtonTitle = localized("exp_conditional_access_re"),
          .mainButtonAction = std::move(onRecheck),
          .bottomButtonTitle = localized("IDS_LOGIN_SWITCH_ACCOUNT"),
          .bottomButtonAction = std::move(onSwitchAccount),
      })
{
    AccessRestrictionManager::shared().ipRestrictedString.observe(
        this, [this](const std::optional<QString>& address) { setSubtitle({messageText(address)}); });
}

} // namespace vantorel
