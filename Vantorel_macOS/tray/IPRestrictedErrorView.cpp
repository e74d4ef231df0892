#include "tray/IPRestrictedErrorView.h"

#include "Common/Formats.h"
#include "Common/Localization.h"
#include "status/AccessRestrictionManager.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"

namespace vantorel {
namespace {

constexpr Duration kRecheckDelay = 1500ms;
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
    : Panel({.fill = Colors::primaryWhite})
{
    auto* title = paragraph(localized("exp_conditional_access_title"), TextStyle::Heading(), Qt::AlignCenter);
    auto* message = new Label({}, {.color = Colors::primaryGray700},
                              {.maxLines = 0, .alignment = Qt::AlignCenter, .lineSpacing = 4});
    auto* recheck = new ThrottledButton(kRecheckDelay, localized("exp_conditional_access_re"),
                                        {.text = {.color = Colors::primaryGray800},
                                         .surface = {.border = Colors::primaryGray120, .radius = 8},
                                         .hoverFill = Colors::buttonHoverBgColor,
                                         .padding = sides(32, 12)},
                                        std::move(onRecheck));
    auto* switchAccount = new Button(localized("IDS_LOGIN_SWITCH_ACCOUNT"),
                                     ButtonStyle::link({.color = Colors::primaryBlue700}, "arrow.left"),
                                     std::move(onSwitchAccount));

    setFixedSize(400, 640);
    setLayout(
        column({.spacing = 16, .margins = {32, 0, 32, 40}}, {
                                                                stretch(),
                                                                title,
                                                                message,
                                                                space(24),
                                                                aligned(recheck, Qt::AlignHCenter),
                                                                stretch(),
                                                                aligned(switchAccount, Qt::AlignHCenter),
                                                            }));

    AccessRestrictionManager::shared().ipRestrictedString.observe(
        this, [message](const std::optional<QString>& address) { message->setText(messageText(address)); });
}

} // namespace vantorel
