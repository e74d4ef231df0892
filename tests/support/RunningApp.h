#pragma once

#include "app/VantorelAppDelegate.h"
#include "tests/support/Sandbox.h"
#include "tests/support/UrlRecorder.h"
#include "tests/support/Widgets.h"

namespace vantorel::test {

/// The whole application in this process, against a sandbox of its own, so that its clock can be moved and
/// its windows read. What it waits for and never sees is thrown as an error.
class RunningApp {
public:
    /// Returns with the sign-in window open.
    void launch();
    /// Returns at once, for a start that may sign in by itself.
    void start();

    /// As if both accounts had been here before: no onboarding, and no alert about the extension.
    void skipIntroductions() const;

    /// Fills in the sign-in window and presses its button.
    void submitSignIn(qsizetype account = 0, bool keepLogin = false) const;
    /// Also waits until the sign-in is over and the push channel is up.
    void signIn(qsizetype account = 0, bool keepLogin = false);
    void choose(PopoverAction action) { app().popoverMenuViewModel.handle(action); }

    /// Puts a file into the account's drive folder.
    void dropFile(const QString& name, qsizetype account = 0) const;

    VantorelApp& app() { return delegate->app; }
    VantorelWindowManager& windows() { return delegate->windowManager; }
    AppStatus::Kind status() { return app().syncViewModel.appStatus().kind; }
    bool isSignedIn() { return app().syncViewModel.isLoggedIn.get() && !app().isLoginInProgress(); }
    bool isSignedOut()
    {
        return !app().loginInfo() && !SSOLogin::shared().isLoggedIn() && status() == AppStatus::Kind::logout;
    }

    /// Null unless it is open.
    static QWidget* signInWindow();

    Sandbox sandbox;
    UrlRecorder browser;
    std::optional<VantorelAppDelegate> delegate;
};

/// Like `waitFor`, but throws an error that names what did not happen.
void await(const char* what, const std::function<bool()>& condition);

} // namespace vantorel::test
