#pragma once

#include "tests/support/BusPeers.h"
#include "tests/support/RunningApp.h"
#include "tests/tour/Visitor.h"

namespace vantorel::test {

/// A new user's first day with the application, on a desktop with a panel and a notification daemon.
class Tour : private RunningApp {
public:
    explicit Tour(const QString& screenshotFolder);

    /// Prints each step, and stops at the first that does not work.
    bool play();

private:
    // MainRoad.cpp
    void start();
    void signInForTheFirstTime();
    void readIntroduction();
    void watchSync();
    void pauseAndResume();
    void revealFile();
    void openWebPages();
    void signOut();

    // SideRoads.cpp
    void returnToNews();
    void readBanner();
    void readNotices();
    void browseSettings();
    void sendLogs();
    void meetFailures();
    void freeSpace();
    void answerExtension();
    void meetRestriction();
    void meetKickOut();
    void meetForcedUpdate();

    // Tour.cpp
    QWidget* openTray();
    /// Opens the tray and its menu, and clicks the entry with that text.
    void chooseFromMenu(const char* key);
    static QWidget* awaitWindow(const char* what, const WindowSlot& slot);
    static void awaitAlert(const QString& text);
    void awaitTrayClosed();
    void awaitNotification(const char* key) const;
    /// Into the sign-in window, after the account unless that is there already.
    void enterPassword(const QString& password) const;

    Panel m_panel;
    NotificationDaemon m_notifications;
    Visitor m_visitor;
};

} // namespace vantorel::test
