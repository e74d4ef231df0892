#include "tray/MainBottomView.h"

#include "Common/CommonNotice.h"
#include "Common/Localization.h"
#include "status/AccessRestrictionManager.h"
#include "status/SyncViewModel.h"
#include "support/AppActions.h"
#include "toolkit/HoverControls.h"

namespace vantorel {
namespace {

struct Command {
    const char* titleKey;
    const char* image;
    BrannicEventType event;
    Subject<> SyncViewModel::* publisher;
    bool isRefusedWhileRestricted;
};

using enum BrannicEventType;

constexpr auto kCommands = std::to_array<Command>({
    {"tray_window_bottom_gofinder", "ic20_menu_file", openFolder, &SyncViewModel::openFinder, true},
    {"SYSTRAY_WINDOW_BTN_WEBLINK", "ic20_menu_web", openWeb, &SyncViewModel::openWeb, false},
    {"SYSTRAY_WINDOW_BTN_TRASH", "ic20_menu_trash", openTrash, &SyncViewModel::openTrash, false},
    {"ID_TRAY_CONFIGURATION_PLUMWICK", "ic20_menu_setting", systemmenu, &SyncViewModel::openSettings, true},
});

void perform(const Command& command, SyncViewModel& viewModel, AppActions& app)
{
    if (command.isRefusedWhileRestricted && AccessRestrictionManager::shared().isIPRestricted()) {
        viewModel.ipErrorPublisher.send();
        return;
    }
    app.sendBrannicScreenEventData(command.event);
    (viewModel.*command.publisher).send();
}

} // namespace

MainBottomView::MainBottomView(SyncViewModel& viewModel, AppActions& app)
    : Panel({.fill = Colors::bottomBarBgColor}, row({.spacing = 8, .margins = sides(16, 8)}, {}))
{
    for (const Command& command : kCommands) {
        const auto onTap = [&command, &viewModel, &app] { perform(command, viewModel, app); };
        layout()->addWidget(
            sized(new VHoverButton(localized(command.titleKey), command.image, onTap), 86, 75));
    }
    CommonNotice::isForceUpdate().observe(this, [this](bool isPending) { setDisabled(isPending); });
}

} // namespace vantorel
