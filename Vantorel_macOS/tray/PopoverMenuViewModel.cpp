#include "tray/PopoverMenuViewModel.h"

#include "Common/CommonNotice.h"
#include "Common/Localization.h"
#include "QXLogin/SSOLogin.h"
#include "status/AccessRestrictionManager.h"

namespace vantorel {
namespace {

using enum PopoverAction;
using Kind = AppStatus::Kind;

bool isBlockedByRestriction(PopoverAction action)
{
    constexpr std::array blockedActions{openSettings, openNotice, openVersionInfo, pauseResumeToggle};
    return std::ranges::count(blockedActions, action) > 0
           && AccessRestrictionManager::shared().isIPRestricted();
}

} // namespace

PopoverMenuViewModel::PopoverMenuViewModel()
{
    const auto update = [this](const auto&...) { updateEntries(); };
    SSOLogin::shared().loginInfo.changes().subscribe(this, update);
    CommonNotice::isForceUpdate().changes().subscribe(this, update);
    appLanguageChanged().subscribe(this, update);
    appStatus.observe(this, update);
}

void PopoverMenuViewModel::handle(PopoverAction action)
{
    (isBlockedByRestriction(action) ? ipErrorPublisher : publisher(action)).send();
}

Subject<>& PopoverMenuViewModel::publisher(PopoverAction action)
{
    switch (action) {
    case openSettings: return settingPublisher;
    case pauseResumeToggle: return appStatus->kind == Kind::pause ? resumePublisher : pausePublisher;
    case showDownloadedFileList: return showDownloadedFileListPublisher;
    case openNotice: return noticePublisher;
    case openHelp: return helpPublisher;
    case openVersionInfo: return versionPublisher;
    case logout: return logoutPublisher;
    case login: return loginPublisher;
    case quit: break;
    }
    return quitPublisher;
}

void PopoverMenuViewModel::updateEntries()
{
    const bool isLoggedIn = SSOLogin::shared().isLoggedIn();
    const bool isPaused = appStatus->kind == Kind::pause;
    const bool isSyncing = appStatus->kind == Kind::syncing;
    // A mandatory update leaves only the ways to it and out of the application.
    const bool isUsable = !CommonNotice::isForceUpdate().get();

    QList<PopoverMenuEntry> entries;
    const auto add = [&](PopoverAction action, const QString& text, const char* icon, bool isEnabled) {
        entries.append({.action = action,
                        .text = text,
                        .icon = icon,
                        .isEnabled = isEnabled,
                        .isDimmed = action == openSettings && !isLoggedIn,
                        .startsGroup = action == logout || action == login});
    };

    add(openSettings, localized("ID_TRAY_CONFIGURATION_PLUMWICK"), "ic20_setting_line", true);
    if (isLoggedIn && isPaused)
        add(pauseResumeToggle, localized("IDS_SYNC_NEWUI_CELL_STICKER_RESUME"), "ic20_resume_sync", isUsable);
    else if (isLoggedIn)
        add(pauseResumeToggle, localized("IDS_PAUSE_SYNC"), "ic20_pause_sync", isUsable && isSyncing);
    add(showDownloadedFileList, localized("ID_TRAY_MANAGE_DOWINLOAD"), "ic20_menu_download",
        isUsable && isLoggedIn);
    add(openNotice, localized("IDS_TITLE_NOTICE"), "ic20_messagenotice_line", isUsable);
    add(openHelp, localized("hybrid_helpcenter"), "ic20_menu_help", isUsable);
    add(openVersionInfo, localized("ID_TRAY_VERSIONINFO_PLUMWICK"), "ic20_info_line", isUsable);
    if (isLoggedIn)
        add(logout, localized("ID_TRAY_LOGOUT_PLUMWICK"), "ic20_logout_line", true);
    else
        add(login, localized("ID_TRAY_LOGIN_PLUMWICK"), "ic20_logout_line", isUsable);
    add(quit, localized("systray_menu_quitexp_KX"), "ic20_exit_line", true);

    m_entries.set(std::move(entries));
}

} // namespace vantorel
