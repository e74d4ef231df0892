#pragma once

#include "support/BrannicEventType.h"

#include <functional>

namespace vantorel {

struct NoticeItem;

/// All that a view may ask of the application directly; views hold it as `app`.
class AppActions {
public:
    virtual ~AppActions() = default;

    /// Counts a click, and returns at once.
    virtual void sendBrannicScreenEventData(BrannicEventType event) = 0;

    virtual void openNoticeDetailWindow(const NoticeItem& notice) = 0;
    virtual void closeSettingsWindow() = 0;
    /// `onCancel` runs after the page has closed its window.
    virtual void openSendLogWindow(std::function<void()> onCancel) = 0;

    /// Registers the user's domain anew, forgets the stored login and signs out.
    virtual void resetLoginData() = 0;
    virtual void restartApp() = 0;
};

} // namespace vantorel
