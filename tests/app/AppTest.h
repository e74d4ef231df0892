#pragma once

#include "Common/Localization.h"
#include "tests/support/BusPeers.h"
#include "tests/support/RunningApp.h"

#include <QUrlQuery>

namespace vantorel::test {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;
using Status = AppStatus::Kind;

inline constexpr auto kUserInfoPath = "/v1/users/me";

/// The application at its sign-in window, on a desktop with a notification daemon.
class AppTest : public testing::Test, protected RunningApp {
protected:
    void SetUp() override
    {
        skipIntroductions();
        launch();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << logText().right(8000).toStdString();
    }

    static void advance(Duration duration) { Scheduler::shared().advance(duration); }
    static bool hasLogged(const QString& text) { return logText().contains(text); }

    /// Waits for the alert with that text, and confirms it.
    static void confirmAlert(const QString& text)
    {
        await("an alert", [&] { return textsOf(openAlert()).contains(text); });
        click(openAlert(), localized("alert_confirm"));
    }

    bool wasNotified(const QString& text) const
    {
        return std::ranges::any_of(notifications.received(),
                                   [&](const auto& each) { return each.body.contains(text); });
    }

    bool wasOpened(const QString& part) const
    {
        return std::ranges::any_of(browser.opened(), [&](const QString& url) {
            const QString redirect = QUrlQuery(QUrl(url)).queryItemValue("redirectUrl", QUrl::FullyDecoded);
            return url.contains(part) || QString(QByteArray::fromBase64(redirect.toUtf8())).contains(part);
        });
    }

    bool wasCounted(const QString& action) const
    {
        return std::ranges::any_of(sandbox.requests(), [&](const auto& request) {
            return request.path.endsWith("/event") && request.body.contains("\"action\":\"" + action + '"');
        });
    }

    bool isUploaded(const QString& name, qsizetype account = 0) const
    {
        return QFile::exists(sandbox.uploads(account) + '/' + name);
    }

    /// Starts a sync that stays under way until `release`.
    void beginHeldSync(const QStringList& names)
    {
        sandbox.run({"hold", "/upload/*"});
        for (const QString& name : names)
            dropFile(name);
        await("the sync", [&] { return status() == Status::syncing && rows().size() == names.size(); });
    }

    void awaitSynced(const QString& name, qsizetype account = 0)
    {
        await("the end of the sync",
              [&] { return isUploaded(name, account) && status() == Status::completed; });
    }

    const QList<SyncedItemModel>& rows() { return app().syncViewModel.displayedItems(); }

    void changeSettings(const std::function<void(SettingsData&)>& change)
    {
        ASSERT_TRUE(delegate->settingsManager.settingsStorage().update(change));
    }

    NotificationDaemon notifications;
};

} // namespace vantorel::test
