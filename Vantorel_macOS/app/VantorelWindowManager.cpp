#include "app/VantorelWindowManager.h"

#include "Common/CommonNotice.h"
#include "Common/Localization.h"
#include "Platform/desktop/Accessibility.h"
#include "notices/InstallProgressView.h"
#include "notices/NoticeDetailView.h"
#include "notices/NoticeListView.h"
#include "notices/OnboardingView.h"
#include "support/LayoutMetrics.h"
#include "toolkit/CommonPopupView.h"
#include "toolkit/Progress.h"

#include <QApplication>

namespace vantorel {

VantorelWindowManager::VantorelWindowManager()
{
    noticeViewModel.generalNoticeOutput.subscribe(&m_subscriber,
                                                  [this](const std::optional<NoticeItem>& notice) {
                                                      if (notice)
                                                          openNoticeDetailWindow(*notice);
                                                  });
    noticeViewModel.updateNoticeOutput.subscribe(
        &m_subscriber, std::bind_front(&VantorelWindowManager::handleUpdateNotice, this));
    noticeViewModel.openNoticeDetailWindow.subscribe(
        &m_subscriber, std::bind_front(&VantorelWindowManager::openNoticeDetailWindow, this));
    noticeViewModel.openDownloadProgressWindow.subscribe(&m_subscriber,
                                                         [this] { openDownloadProgressWindow(); });
    noticeViewModel.closeDownloadProgressWindow.subscribe(&m_subscriber,
                                                          [this] { downloadProgessWindow.close(); });
}

void VantorelWindowManager::openOnboarding()
{
    onboardingWindow.show({.title = localized("IDS_DRIVE_NAME_KX"), .size = OnboardingView::windowSize},
                          [] { return new OnboardingView; });
}

void VantorelWindowManager::openNoticeListWindow()
{
    noticeListWindow.show({.title = localized("Notice_All"), .size = LayoutMetrics::standardWindowSize},
                          [this] { return new NoticeListView(noticeViewModel); });
}

void VantorelWindowManager::openNoticeDetailWindow(const NoticeItem& notice)
{
    noticeDetailWindow.close();
    noticeViewModel.markNoticeAsRead(notice);
    noticeDetailWindow.show(
        {.title = localized("IDS_TITLE_NOTICE"), .size = LayoutMetrics::standardWindowSize},
        [&] { return new NoticeDetailView(noticeViewModel, notice); });
}

void VantorelWindowManager::openDownloadProgressWindow()
{
    updateWindow.close();
    downloadProgessWindow.show(
        {.title = localized("IDS_NEED_UPDATE"), .size = InstallProgressView::windowSize, .isClosable = false},
        [this] { return new InstallProgressView(noticeViewModel); });
}

void VantorelWindowManager::showUpdateNotice(const NoticeItem& notice, bool isForceUpdate)
{
    const CommonPopupConfig config{
        .title = localized("IDS_NEED_UPDATE"),
        .message = localized("IDS_NOTICE_AVAILABLE"),
        .showIcon = true,
        .primaryButtonText = localized("bt_update_now"),
        .primaryButtonAction = [this, notice] { noticeViewModel.update(notice); },
        .showSecondaryButton = !isForceUpdate,
        .secondaryButtonText = localized("bt_choose_update_skip"),
        .secondaryButtonAction = [this] { updateWindow.close(); },
        .detailAction = [this, notice] { openNoticeDetailWindow(notice); },
        .detailButtonText = localized("IDS_NOTICE_DETAILS"),
    };
    updateWindow.close();
    updateWindow.show({.isClosable = !isForceUpdate, .isMinimizable = true},
                      [&] { return new CommonPopupView(config); });
    // The offer comes while the user is busy elsewhere, and the desktop may keep it from taking the focus.
    accessibility::announce(updateWindow.window(), config.message);
}

void VantorelWindowManager::handleUpdateNotice(const std::optional<NoticeItem>& notice, bool isForced)
{
    if (!notice)
        return;
    CommonNotice::isForceUpdate().set(isForced);
    if (isForced)
        m_forcedPromptDelay.start(500ms, [this, notice] { showUpdateNotice(*notice, true); });
    else
        showUpdateNotice(*notice, false);
}

Task<bool> VantorelWindowManager::bindNoticeViewModel()
{
    const Deferred<bool> answer;
    Timer limit;
    limit.start(30s, [answer] { answer.resolve(false); });
    const Subscription result = noticeViewModel.updateNoticeOutput.subscribe(
        [answer](const std::optional<NoticeItem>& notice, bool isForced) {
            answer.resolve(notice && isForced);
        });
    noticeViewModel.checkUpdateAndGeneralNotice();
    co_return co_await answer;
}

void VantorelWindowManager::closeAllWindows()
{
    for (WindowSlot* slot :
         {&noticeListWindow, &noticeDetailWindow, &failConflictWindow, &commonErrorWindow, &onboardingWindow,
          &downloadManagerWindow, &sendLogSettingWindow, &kickoutWindow})
        slot->close();
    if (!CommonNotice::isForceUpdate().get())
        updateWindow.close();
}

void VantorelWindowManager::closePopovers()
{
    popover->close();
    menuPopover->close();
}

void VantorelWindowManager::showLoadingIndicator()
{
    QWidget* window = QApplication::activeWindow();
    if (m_loadingIndicator || !window)
        return;
    m_loadingIndicator = new Spinner(LayoutMetrics::IconSize::small);
    m_loadingIndicator->setParent(window);
    m_loadingIndicator->move(window->rect().center() - m_loadingIndicator->rect().center());
    m_loadingIndicator->show();
}

void VantorelWindowManager::hideLoadingIndicator()
{
    delete m_loadingIndicator;
    downloadProgessWindow.close();
}

} // namespace vantorel
