#pragma once

#include "support/AppActions.h"

#include <string>
#include <vector>

namespace vantorel::test {

/// The `app` of a view under test.
struct RecordingApp : AppActions {
    void sendBrannicScreenEventData(BrannicEventType event) override { events.push_back(event); }
    void openNoticeDetailWindow(const NoticeItem&) override { calls.emplace_back("openNoticeDetailWindow"); }
    void openSendLogWindow() override { calls.emplace_back("openSendLogWindow"); }
    void resetLoginData() override { calls.emplace_back("resetLoginData"); }

    void restartApp(std::optional<BrannicEventType> click) override
    {
        if (click)
            events.push_back(*click);
        calls.emplace_back("restartApp");
    }

    std::vector<BrannicEventType> events;
    std::vector<std::string> calls;
};

} // namespace vantorel::test
