#pragma once

#include "Common/Device.h"
#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Platform/desktop/Window.h"
#include "Platform/system/Scheduler.h"
#include "QXLogin/SSOLogin.h"
#include "settings/AppSettingsManager.h"
#include "settings/SettingViewModel.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/TestServer.h"
#include "tests/support/Testing.h"
#include "tests/support/Widgets.h"
#include "toolkit/Overlay.h"

namespace vantorel::test {

/// A signed-in user, a service that takes logs, and the means to work whatever is on the screen.
struct SettingsFixture : testing::Test {
    using enum BrannicEventType;
    using SendState = SettingViewModel::SendLogState::Kind;

    static constexpr auto kSessions = "/v1/addon-clients";
    static constexpr auto kKickOut = "/v1/addon-clients/kick-out";
    static constexpr auto kUploads = "/k/brisolt/r/*";

    SettingsFixture()
    {
        setAppLanguage("en");
        Logger::info(LogCategory::general, "A line for support");
        server.answer("PUT", kUploads, {.body = R"({"result": {"resourceCid": "cid-1"}})"});

        LoginInfo login{.user = {"Mina Park", "mina@example.test"}};
        login.cookies = {"SESSION=secret; Path=/", "OBLEN_RE_LOC=kr2; Path=/"};
        SSOLogin::shared().loginInfo.set(login);
        manager.updateLoginInfo(login);
        viewModel.user.set(login.user);
        viewModel.isLoggedIn.set(true);
    }

    /// The service lists this computer, and the others with the keys "other-1" and so on.
    void listSessions(int others)
    {
        SessionsListResponse response;
        for (int number = 1; number <= others; ++number) {
            response.clients.append({QString("other-%1").arg(number), QString("203.0.113.%1").arg(number),
                                     "2026-03-09T14:05:00Z"});
        }
        response.clients.append({Device::clientKey(), "203.0.113.1", "2026-03-09T15:00:00Z"});
        server.answer("GET", kSessions, {.body = toJson(response)});
    }

    SettingsData stored() const { return manager.settingsStorage().get(); }

    void present(QWidget* content)
    {
        window = std::make_unique<Window>(WindowOptions{}, content);
        window->show();
        settle();
    }

    /// What the user can work: an alert if one is up, or else the window.
    const QWidget* front() const
    {
        settle();
        if (const QWidget* const alert = openAlert(); alert || !window)
            return alert;
        for (const Overlay* overlay : window->findChildren<Overlay*>()) {
            if (overlay->isVisible())
                return overlay;
        }
        return window.get();
    }

    QAbstractButton* button(const QString& key) const { return findButton(front(), localized(key)); }
    bool shows(const QString& key) const { return textsOf(front()).contains(localized(key)) || button(key); }

    void click(const QString& key) const
    {
        test::click(front(), localized(key));
        settle();
    }

    /// The clicks that were counted since the last call.
    std::vector<BrannicEventType> takeEvents() { return std::exchange(app.events, {}); }

    TestServer server;
    RecordingApp app;
    AppSettingsManager manager;
    SettingViewModel viewModel;
    std::unique_ptr<Window> window;
};

} // namespace vantorel::test
