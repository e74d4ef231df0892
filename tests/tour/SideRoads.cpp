#include "Common/Localization.h"
#include "Platform/web/WebView.h"
#include "tests/tour/Tour.h"
#include "toolkit/CommonWebView.h"

namespace vantorel::test {
namespace {

/// `findChild` cannot tell classes apart that have no meta-object of their own.
template <class View>
const View* childOfType(const QWidget* parent)
{
    for (const QWidget* child : parent->findChildren<QWidget*>()) {
        if (const auto* view = dynamic_cast<const View*>(child))
            return view;
    }
    return nullptr;
}

} // namespace

void Tour::returnToNews()
{
    sandbox.run({"devices", "2"});
    sandbox.run({"banner", "on"});
    sandbox.run({"notice"});
    sandbox.run({"update", "optional"});
    chooseFromMenu("ID_TRAY_LOGIN_PLUMWICK");
    enterPassword(sandbox.account().password);
    await("the sign-in", [this] { return isSignedIn() && sandbox.isPushConnected(); });

    awaitWindow("the update prompt", windows().updateWindow);
    m_visitor.photograph("update-optional");
    m_visitor.click("bt_choose_update_skip");
    awaitWindow("the notice", windows().noticeDetailWindow);
    m_visitor.photograph("notice");
    m_visitor.closeWith("Escape");
}

void Tour::readBanner()
{
    const QWidget* tray = openTray();
    await("the banner", [&] {
        const auto* banner = childOfType<CommonWebView>(tray);
        return banner && childOfType<WebView>(banner) && !banner->isLoading()
               && banner->errorText().isEmpty();
    });
    m_visitor.photograph("tray-banner");
}

void Tour::readNotices()
{
    chooseFromMenu("IDS_TITLE_NOTICE");
    awaitWindow("the notices", windows().noticeListWindow);
    awaitTrayClosed();
    m_visitor.photograph("notices");
    m_visitor.closeWith("Escape");
}

void Tour::browseSettings()
{
    openTray();
    m_visitor.click("ID_TRAY_CONFIGURATION_PLUMWICK");
    awaitWindow("the settings", windows().settingsWindow);
    awaitTrayClosed();
    m_visitor.photograph("settings-general");
    for (const auto& [key, name] : {std::pair{"hybrid_noti_filenoti", "settings-notifications"},
                                    {"IDS_SETTINGS_MENU_FAQ", "settings-faq"},
                                    {"hybrid_setting_info", "settings-about"}}) {
        m_visitor.click(key);
        m_visitor.photograph(name);
    }
    m_visitor.click("IDS_BTN_COPY");
    Visitor::awaitText(localized("hybrid_information_copy"));
    m_visitor.photograph("settings-about-copied");
    m_visitor.click("IDS_OK");
}

void Tour::sendLogs()
{
    m_visitor.click("IDS_SEND_LOG");
    awaitWindow("the window for sending logs", windows().sendLogSettingWindow);
    m_visitor.photograph("send-logs");
    m_visitor.click("IDS_SEND_LOG");
    Visitor::awaitText(localized("ALERT_COLLECT_LOGS_PRIVATE"));
    m_visitor.photograph("send-logs-consent");
    m_visitor.press("Return");
    Visitor::awaitText(localized("IDS_SEND_LOG_DONE"));
    m_visitor.photograph("send-logs-done");
    m_visitor.click("IDS_BTN_TEXT_CLOSE");
    m_visitor.closeWith("Escape");
    awaitWindow("the settings", windows().settingsWindow);
    m_visitor.closeWith("Escape");
}

void Tour::meetFailures()
{
    const SyncViewModel& tray = app().syncViewModel;
    sandbox.run({"conflict", "Roadmap.docx"});
    dropFile("Roadmap.docx");
    await("the conflict", [&] { return tray.conflictedItems().size() == 1; });
    sandbox.run({"fail-uploads", "on"});
    dropFile("Site survey.zip");
    dropFile("Interview.mp3");
    await("the failures", [&] { return tray.failedItems().size() == 2; });
    openTray();
    m_visitor.photograph("tray-failed");

    m_visitor.clickTitled(localized("SYSTRAY_STATUS_FAIL_CRASH_COUNT", 3));
    awaitWindow("the failed items", windows().failConflictWindow);
    m_visitor.photograph("failed-items");
    sandbox.run({"fail-uploads", "off"});
    m_visitor.click("list_fail_crash_sync_retry");
    await("the retry", [&] { return tray.failedItems().isEmpty() && status() == AppStatus::Kind::failed; });

    m_visitor.click("list_fail_crash_crashtab");
    m_visitor.photograph("conflicted-items");
    m_visitor.click("list_fail_crash_all_delete");
    m_visitor.photograph("conflicted-items-question");
    m_visitor.click("alert_confirm");
    await("the list to empty", [&] { return tray.conflictedItems().isEmpty(); });
    m_visitor.photograph("conflicted-items-empty");
    m_visitor.closeWith("Escape");
    QFile::remove(sandbox.driveFolder() + "/Roadmap.docx");
}

void Tour::freeSpace()
{
    const DownloadViewModel& downloads = app().downloadViewModel;
    chooseFromMenu("ID_TRAY_MANAGE_DOWINLOAD");
    awaitWindow("the downloaded files", windows().downloadManagerWindow);
    await("the list of files", [&] { return downloads.count(DownloadTab::all) > 0; });
    m_visitor.click("download_select_all");
    m_visitor.photograph("downloaded-files");

    const auto count = downloads.checkedCount();
    m_visitor.click("ALERT_CHANGE_ONLINE_TITLE");
    m_visitor.photograph("downloaded-files-question");
    m_visitor.click("alert_confirm");
    Visitor::awaitText(localized("ALERT_CHANGE_ONLINE_DONE", count, 0));
    m_visitor.photograph("downloaded-files-done");
    m_visitor.click("alert_confirm");
    m_visitor.closeWith("Escape");
}

void Tour::answerExtension()
{
    for (const QString kind : {"question", "suppressible"}) {
        const auto answer = sandbox.launch({"alert", kind});
        awaitAlert("Delete this folder?");
        m_visitor.photograph("alert-" + kind);
        m_visitor.closeWith("Escape");
        await("the answer", [&] { return *answer == "declined"; });
    }
}

void Tour::meetRestriction()
{
    sandbox.run({"restrict"});
    dropFile("Travel plan.txt");
    awaitWindow("the restriction", windows().commonErrorWindow);
    m_visitor.photograph("restricted");
    sandbox.run({"unrestrict"});
    m_visitor.click("exp_conditional_access_re");
    await("the restriction to lift", [this] {
        return !windows().commonErrorWindow.window() && QFile::exists(sandbox.uploads() + "/Travel plan.txt")
               && sandbox.isPushConnected();
    });
}

void Tour::meetKickOut()
{
    delegate->openKickout();
    const QWidget* devices = awaitWindow("the devices", windows().kickoutWindow);
    await("the list of devices", [&] { return findButton(devices, localized("Kick out")); });
    m_visitor.photograph("kick-out");

    sandbox.run({"kick-out"});
    awaitAlert(localized("alert_kickout_by_user", localized("IDS_DRIVE_NAME_KX")));
    m_visitor.photograph("alert-signed-out");
    m_visitor.closeWith("Return");
}

void Tour::meetForcedUpdate()
{
    sandbox.run({"update", "forced"});
    sandbox.run({"installer", "refuse"});
    sandbox.run({"hold", "/packages/*"});
    enterPassword(sandbox.account().password);
    awaitWindow("the update prompt", windows().updateWindow);
    m_visitor.photograph("update-forced");

    m_visitor.click("bt_update_now");
    awaitWindow("the update's progress", windows().downloadProgessWindow);
    m_visitor.photograph("update-progress");
    sandbox.run({"release"});
    awaitAlert(localized("update_failed_install"));
    m_visitor.photograph("alert-update-failed");
    m_visitor.closeWith("Return");
}

} // namespace vantorel::test
