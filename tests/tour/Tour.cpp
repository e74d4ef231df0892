#include "tests/tour/Tour.h"

#include "Common/Localization.h"

#include <QLineEdit>

#include <iostream>

namespace vantorel::test {

Tour::Tour(const QString& screenshotFolder)
    : m_visitor(screenshotFolder, [this] { m_notifications.closeAll(); })
{}

bool Tour::play()
{
    struct Step {
        const char* title;
        void (Tour::*play)();
    };
    constexpr auto steps = std::to_array<Step>({
        {"Start, and click the icon in the panel", &Tour::start},
        {"Sign in, first with a wrong password", &Tour::signInForTheFirstTime},
        {"Read the introduction", &Tour::readIntroduction},
        {"Put files into the drive folder, and watch the count fall", &Tour::watchSync},
        {"Pause, resume, and see every row complete", &Tour::pauseAndResume},
        {"Reveal a file, and open the drive folder", &Tour::revealFile},
        {"Open the web pages", &Tour::openWebPages},
        {"Sign out from the menu", &Tour::signOut},
        {"Sign in again, to a notice and an optional update", &Tour::returnToNews},
        {"Read the banner", &Tour::readBanner},
        {"Read the notices", &Tour::readNotices},
        {"Browse the settings", &Tour::browseSettings},
        {"Send the logs", &Tour::sendLogs},
        {"Retry a failed file, and look at a conflict", &Tour::meetFailures},
        {"Make downloaded files online-only", &Tour::freeSpace},
        {"Answer the extension's questions", &Tour::answerExtension},
        {"Be refused because of the network address", &Tour::meetRestriction},
        {"List the other devices, and be signed out by one", &Tour::meetKickOut},
        {"Meet a forced update", &Tour::meetForcedUpdate},
    });

    try {
        for (const Step& step : steps) {
            std::cout << "- " << step.title << '\n' << std::flush;
            (this->*step.play)();
        }
    } catch (const std::exception& error) {
        m_visitor.photographScreen("failure");
        std::cerr << error.what() << "\nThat step did not work.\n";
        return false;
    }
    std::cout << "Everything worked. The screenshots are in " << qPrintable(m_visitor.screenshotFolder())
              << ".\n";
    return true;
}

QWidget* Tour::openTray()
{
    if (windows().popover->isHidden())
        m_visitor.clickIcon();
    return Visitor::awaitWindow("the tray", [this] { return windows().popover.get(); });
}

void Tour::chooseFromMenu(const char* key)
{
    openTray();
    m_visitor.click("tray_more");
    m_visitor.click(key);
}

QWidget* Tour::awaitWindow(const char* what, const WindowSlot& slot)
{
    return Visitor::awaitWindow(what, [&] { return slot.window(); });
}

void Tour::awaitAlert(const QString& text)
{
    Visitor::awaitWindow("an alert", openAlert);
    Visitor::awaitText(text);
}

void Tour::awaitTrayClosed()
{
    await("the tray to close", [this] { return windows().popover->isHidden(); });
}

void Tour::awaitNotification(const char* key) const
{
    const QString text = localized(key, localized("IDS_DRIVE_NAME_KX"));
    await("a notification", [&] {
        return std::ranges::count(m_notifications.received(), text, &NotificationDaemon::Notification::body);
    });
}

void Tour::enterPassword(const QString& password) const
{
    const QWidget* window = Visitor::awaitWindow("the sign-in window", signInWindow);
    if (window->findChild<QLineEdit*>()->text().isEmpty())
        m_visitor.type(sandbox.account().userId + '\t');
    m_visitor.type(password);
    m_visitor.press("Return");
}

} // namespace vantorel::test
