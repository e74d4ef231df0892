#pragma once

#include "Platform/desktop/Popover.h"
#include "Platform/system/Scheduler.h"
#include "app/WindowSlot.h"
#include "notices/NoticeViewModel.h"

namespace vantorel {

/// Owns every window and both popovers, and runs the notice check at sign-in.
class VantorelWindowManager {
public:
    VantorelWindowManager();

    void openOnboarding();
    void openNoticeListWindow();
    /// Marks the notice as read.
    void openNoticeDetailWindow(const NoticeItem& notice);
    void openDownloadProgressWindow();
    void showUpdateNotice(const NoticeItem& notice, bool isForceUpdate);

    /// The notice check. True if a forced update stands in the way of the sign-in; it never takes longer
    /// than 30 seconds.
    Task<bool> bindNoticeViewModel();

    /// For logout. A forced update's prompt and an update's progress stay.
    void closeAllWindows();
    void closePopovers();

    /// A spinner over the active window.
    void showLoadingIndicator();
    void hideLoadingIndicator();

    NoticeViewModel noticeViewModel;

    WindowSlot settingsWindow;
    WindowSlot sendLogSettingWindow;
    WindowSlot noticeListWindow;
    WindowSlot noticeDetailWindow;
    WindowSlot updateWindow;
    WindowSlot downloadProgessWindow;
    /// Reopens on the tab that the user left it on.
    WindowSlot failConflictWindow{WindowSlot::OnClose::keep};
    WindowSlot kickoutWindow;
    WindowSlot onboardingWindow;
    WindowSlot commonErrorWindow;
    WindowSlot downloadManagerWindow;

    std::unique_ptr<Popover> popover;
    std::unique_ptr<Popover> menuPopover;

private:
    void handleUpdateNotice(const std::optional<NoticeItem>& notice, bool isForced);

    QPointer<QWidget> m_loadingIndicator;
    Timer m_forcedPromptDelay;
    QObject m_subscriber;
};

} // namespace vantorel
