#pragma once

#include "support/BrannicEventType.h"

#include <optional>

namespace vantorel {

struct NoticeItem;

/// All that a view may ask of the application directly; views hold it as `app`.
class AppActions {
public:
    virtual ~AppActions() = default;

    /// Counts a click, and returns at once.
    virtual void sendBrannicScreenEventData(BrannicEventType event) = 0;

    virtual void openNoticeDetailWindow(const NoticeItem& notice) = 0;
    virtual void openSendLogWindow() = 0;

    /// Registers the user's domain anew, forgets the stored login, signs out and closes the settings.
    virtual void resetLoginData() = 0;

    /// Waits for `click` to be counted, which would otherwise be cut off with the process.
    virtual void restartApp(std::optional<BrannicEventType> click) = 0;
};

} // namespace vantorel
