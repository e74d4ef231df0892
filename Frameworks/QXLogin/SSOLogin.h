#pragma once

#include "Platform/system/Subject.h"
#include "QXLogin/AuthService.h"

#include <QPointer>

namespace vantorel {

class SignInView;
class Window;
struct Credentials;

/// How a sign-in began.
enum class LoginType {
    /// The user pressed the button of the sign-in window.
    password,
    /// The remembered login, without a word from the user.
    automatic,
};

class SSOLoginDelegate {
public:
    virtual ~SSOLoginDelegate() = default;

    /// A wrong password is no result: the sign-in window says so, and stays.
    virtual void loginResult(const std::variant<LoginInfo, SSOLoginError>& result) = 0;
    /// The service no longer admits the signed-in user.
    virtual void sessionEnded() = 0;
    /// The signed-in user's cookies can no longer be renewed.
    virtual void tokenRefreshFail() = 0;
    /// The secret store refused the login that was to be remembered, so the next start will ask for it.
    virtual void loginNotRemembered() = 0;
};

/// The signed-in user and the way to sign in. A login is remembered in the secret store, and nowhere else.
class SSOLogin {
public:
    static SSOLogin& shared();

    void changeServer(ServiceMode mode) { m_mode = mode; }
    bool isLoggedIn() const { return loginInfo->has_value(); }

    /// With `autoLogin` renews the current or the remembered login; otherwise shows the sign-in window.
    void login(bool autoLogin);
    void showLoginScreen();

    /// Starts or stops remembering the current login.
    void setKeepLogin(bool keepLogin);
    /// Keeps the current login in the secret store, and remembers it only once the store has it: the store
    /// may ask for a keyring password first, which the user can refuse. Throws `Error`, and then nothing
    /// changes.
    Task<> rememberLogin();

    /// Ends the session, here and at the service.
    void logout();
    /// Forgets the remembered login.
    void clearAuthData();
    /// Forgets the remembered login and the user's name.
    void removeAll();
    /// Gives up a sign-in that is under way, and closes its window.
    void terminate();

    /// Waits until the service and the secret store have been told all that they should know.
    Task<> flush();

    /// Whether the secret store refused to keep the current login.
    bool isRememberingRefused() const { return m_isRememberingRefused; }

    /// Whoever sets it clears it.
    SSOLoginDelegate* loginDelegate = nullptr;
    /// Hears of each sign-in as it begins: each press of the button, and each try of the remembered login.
    /// Renewing the current login is no sign-in.
    std::function<void(LoginType type, bool keepLogin)> trackLoginEvent;

    Published<std::optional<LoginInfo>> loginInfo;

private:
    Task<> signIn(Credentials credentials);
    Task<> resumeSavedLogin();
    Task<> renewCurrentLogin();
    void adopt(const LoginInfo& login);
    void report(const std::variant<LoginInfo, SSOLoginError>& result) const;
    void storeAuthData();
    Task<> storeSecret(LoginInfo login);
    void windowClosed();
    void closeWindow();
    SignInView& view() const;
    Task<> errand(Task<> task, const char* failure);

    ServiceMode m_mode = ServiceMode::real;
    QPointer<Window> m_window;
    Subscription m_windowClosing;
    /// There may be a remembered login that we were unable to try.
    bool m_isSavedLoginUntried = false;
    bool m_isRememberingRefused = false;
    int m_errandCount = 0;
    Subject<> m_errandsDone;
    TaskScope m_attempt;
    TaskScope m_errands;
};

namespace UserManager {
/// The user of the last login.
std::optional<LoginInfo::User> getLoginUser();
} // namespace UserManager

} // namespace vantorel
