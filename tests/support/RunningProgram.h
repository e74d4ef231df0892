#pragma once

#include "tests/support/Sandbox.h"
#include "tests/support/StatusNotifierPanel.h"
#include "tests/support/UrlRecorder.h"

namespace vantorel::test {

/// The program as it ships, in a process of its own against a sandbox of its own. It is seen and worked as a
/// user would: through a panel, the window manager and the keyboard. What is awaited in vain is thrown.
class RunningProgram {
public:
    /// Sets the home up as that of a user who has been here before, and launches nothing yet.
    RunningProgram();
    /// Quits it, and fails the test if a secret has leaked or a sanitizer has complained.
    ~RunningProgram();

    /// Returns when the icon is on the panel, or at once if there is no panel.
    void launch();
    /// With SIGTERM.
    void quit();
    /// Fails the test unless the program ends by itself, and well.
    void expectCleanExit();

    /// Types into the sign-in window, which must be open or about to open.
    void submitSignIn(bool keepLogin = false);
    /// Also opens the window if need be, and waits until the sign-in is over and the push channel is up.
    void signIn(bool keepLogin = false);
    void awaitSignedIn();

    /// The name of the image on the panel, such as "tray_logout". Syncing has two.
    QString icon();
    void awaitIcon(const QString& namePrefix);
    /// Whether the panel's menu has that entry, and it can be chosen.
    bool offers(const QString& entry) { return findEntry(entry).has_value(); }
    /// Waits until it is offered.
    void choose(const QString& entry);
    /// Waits until a window of that title has the keyboard.
    void awaitWindow(const QString& title);

    /// Since the last launch.
    QString log() const;
    /// Gives up at once if the program ends. A longer limit is for a delay of the program's own.
    void await(const QString& what, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

    /// Where a password, cookie or transfer code of the sandbox stands: files beneath the home and runtime
    /// folders, the members of archives, and the program's output, arguments and environment.
    QStringList leaks() const;

    Sandbox sandbox;
    UrlRecorder browser;
    std::optional<StatusNotifierPanel> panel{std::in_place};
    std::optional<ChildProcess> process;

private:
    std::optional<int> findEntry(const QString& text);
    /// Fails the test if a secret has leaked or a sanitizer has complained.
    void expectCleanRecord(const char* when) const;

    qsizetype m_earlierLog = 0;
};

} // namespace vantorel::test
