#include "Common/Localization.h"
#include "tests/tour/Tour.h"

#include <QListView>
#include <QUrlQuery>

namespace vantorel::test {
namespace {

/// In the order in which they are uploaded.
constexpr std::array kFiles{"Annual report.pdf",  "Budget.xlsx",      "Kick-off.pptx",
                            "Meeting notes.docx", "Product tour.mp4", "Team photo.jpg"};

QString uploadPath(const char* name)
{
    return "/upload/"
           + QByteArray(name).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

/// A page of the service is reached through one that signs the browser in.
QString destinationOf(const QString& address)
{
    const QString redirect = QUrlQuery(QUrl(address)).queryItemValue("redirectUrl", QUrl::FullyDecoded);
    return redirect.isEmpty() ? address : QByteArray::fromBase64(redirect.toUtf8());
}

} // namespace

void Tour::start()
{
    launch();
    Visitor::awaitWindow("the sign-in window", signInWindow);
    m_visitor.photograph("sign-in");
    m_visitor.closeWith("Escape");
    openTray();
    m_visitor.photograph("tray-signed-out");
    m_visitor.click("ID_TRAY_LOGIN_PLUMWICK");
    awaitTrayClosed();
}

void Tour::signInForTheFirstTime()
{
    enterPassword("forgotten");
    Visitor::awaitText(localized("login_error_refused"));
    m_visitor.photograph("sign-in-refused");
    enterPassword(sandbox.account().password);
    awaitNotification("IDS_LOGIN_BALLOON_TIP");
}

void Tour::readIntroduction()
{
    awaitAlert(localized("alert_systemconfig_setting_title"));
    m_visitor.photograph("alert-extension");
    m_visitor.click("alert_confirm");

    awaitWindow("the onboarding", windows().onboardingWindow);
    m_visitor.photograph("onboarding-folder");
    m_visitor.press("Return");
    Visitor::awaitText(localized("onboarding_tray_title"));
    m_visitor.photograph("onboarding-tray");
    m_visitor.click("onboarding_start");

    awaitWindow("the settings", windows().settingsWindow);
    m_visitor.closeWith("Escape");
}

void Tour::watchSync()
{
    openTray();
    m_visitor.photograph("tray-empty");
    for (const char* name : kFiles) {
        sandbox.run({"hold", uploadPath(name)});
        dropFile(name);
    }
    Visitor::awaitText(localized("SYSTRAY_STATUS_SYNC_COUNT", kFiles.size()));

    const VirtualScreen& screen = VirtualScreen::current();
    const QImage frame = screen.capture(screen.dockedIcon());
    await("the icon to move", [&] { return screen.capture(screen.dockedIcon()) != frame; });

    for (std::size_t done = 1; done <= kFiles.size() / 2; ++done) {
        sandbox.run({"release", uploadPath(kFiles.at(done - 1))});
        Visitor::awaitText(localized("SYSTRAY_STATUS_SYNC_COUNT", kFiles.size() - done));
    }
    m_visitor.photograph("tray-syncing");
    m_visitor.photographScreen("desktop");
}

void Tour::pauseAndResume()
{
    m_visitor.click("SYSTRAY_STATUS_STOP_BT");
    Visitor::awaitText(localized("SYSTRAY_STATUS_STOP"));
    m_visitor.photograph("tray-paused");

    sandbox.run({"release"});
    m_visitor.click("SYSTRAY_STATUS_PROGRESS_BT");
    await("every row to complete", [this] {
        return std::ranges::count(app().syncViewModel.displayedItems(), SyncStatus::completed,
                                  &SyncedItemModel::syncedStatus)
               == std::ssize(kFiles);
    });
    for (const char* name : kFiles) {
        if (readFile(sandbox.uploads() + '/' + name) != readFile(sandbox.driveFolder() + '/' + name))
            throw Error(QString(name) + " has not reached the service");
    }
    m_visitor.photograph("tray-synced");
}

void Tour::revealFile()
{
    const auto* list = openTray()->findChild<QListView*>();
    m_visitor.doubleClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    const QString folder = QUrl::fromLocalFile(sandbox.driveFolder()).toEncoded();
    await("the file manager", [&] { return browser.opened().contains(folder); });
    awaitTrayClosed();

    openTray();
    m_visitor.click("tray_window_bottom_gofinder");
    await("the file manager", [this] { return browser.opened().size() == 2; });
    awaitTrayClosed();
}

void Tour::openWebPages()
{
    const auto awaitPage = [this](const QString& path) {
        await(qUtf8Printable("the page " + path), [&] {
            const QUrl page(destinationOf(browser.opened().last()));
            return page.scheme() == "https" && page.path() == path;
        });
        awaitTrayClosed();
    };
    for (const auto& [key, path] : {std::pair{"SYSTRAY_WINDOW_BTN_WEBLINK", ""},
                                    {"SYSTRAY_WINDOW_BTN_TRASH", "/drive/web/trash"},
                                    {"tray_personal_info", "/v2/personal-info-settings"}}) {
        openTray();
        m_visitor.click(key);
        awaitPage(path);
    }
    chooseFromMenu("hybrid_helpcenter");
    awaitPage("/help");
}

void Tour::signOut()
{
    m_visitor.clickIcon(Qt::RightButton);
    Visitor::awaitWindow("the icon's menu", [this] { return windows().menuPopover.get(); });
    m_visitor.photograph("icon-menu");
    m_visitor.closeWith("Escape");

    openTray();
    m_visitor.click("tray_more");
    m_visitor.photograph("tray-menu");
    m_visitor.click("ID_TRAY_LOGOUT_PLUMWICK");
    awaitNotification("IDR_PNG_BTN_LOGIN");
    await("the end of the session", [this] { return isSignedOut() && sandbox.run({"sessions"}).isEmpty(); });
}

} // namespace vantorel::test
