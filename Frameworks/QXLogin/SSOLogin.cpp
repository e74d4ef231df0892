#include "QXLogin/SSOLogin.h"

#include "Common/Localization.h"
#include "Logger/Logger.h"
#include "Platform/desktop/SecretStore.h"
#include "Platform/desktop/Window.h"
#include "Platform/system/Defaults.h"
#include "QXLogin/SignInView.h"

namespace vantorel {
namespace {

using Kind = SSOLoginError::Kind;

constexpr auto kSecretKey = "login";
constexpr auto kUserKey = "login.user";
constexpr auto kAccountKey = "login.account";
/// Set while the secret store may hold a login. It spares the others a prompt to unlock their keyring.
constexpr auto kRememberedKey = "login.isRemembered";

QString messageFor(const SSOLoginError& error)
{
    return error.kind == Kind::refused     ? localized("login_error_refused")
           : error.kind == Kind::forbidden ? localized("login_error_forbidden")
           : error.isCertificateRefused    ? localized("login_error_untrusted")
                                           : localized("login_error_unavailable");
}

Task<> removeSecret(Task<> removal)
{
    co_await removal;
    if (!SSOLogin::shared().loginInfo->value_or(LoginInfo()).keepLogin)
        Defaults::standard().remove(kRememberedKey);
}

} // namespace

SSOLogin& SSOLogin::shared()
{
    // Never destroyed: what it has under way needs the application object.
    static auto* const login = new SSOLogin;
    return *login;
}

void SSOLogin::login(bool autoLogin)
{
    if (autoLogin && isLoggedIn()) {
        m_attempt.cancelAll();
        m_attempt.launch(renewCurrentLogin());
    } else if (autoLogin && Defaults::standard().boolean(kRememberedKey) && m_attempt.isIdle()) {
        m_attempt.launch(resumeSavedLogin());
    } else {
        // Also for a user who asks again because the keyring or the service keeps them waiting.
        showLoginScreen();
    }
}

void SSOLogin::showLoginScreen()
{
    if (!m_window) {
        auto* content = new SignInView(Defaults::standard().string(kAccountKey).value_or(""));
        content->submitted.subscribe(content, [this](const Credentials& credentials) {
            m_attempt.cancelAll();
            m_attempt.launch(signIn(credentials));
        });
        m_window = new Window({.title = localized("IDS_DRIVE_NAME_KX")}, content);
        m_windowClosing = m_window->closed.subscribe([this] { windowClosed(); });
    }
    m_window->bringToFront();
}

Task<> SSOLogin::signIn(Credentials credentials)
{
    if (trackLoginEvent)
        trackLoginEvent(LoginType::password, credentials.keepLogin);
    view().showProgress();
    try {
        LoginInfo login = co_await AuthService::signIn(m_mode, credentials.account, credentials.password);
        login.keepLogin = credentials.keepLogin;
        Defaults::standard().set(kAccountKey, credentials.account);
        adopt(login);
    } catch (const SSOLoginError& error) {
        Logger::warn(LogCategory::login, "Sign-in failed: " + describe(error));
        view().showFailure(messageFor(error));
    }
}

Task<> SSOLogin::resumeSavedLogin()
{
    m_isSavedLoginUntried = true;
    QString message;
    try {
        if (const auto cookies = co_await SecretStore::read(kSecretKey)) {
            const LoginInfo saved{.keepLogin = true, .cookies = QString::fromUtf8(*cookies).split('\n')};
            if (trackLoginEvent)
                trackLoginEvent(LoginType::automatic, saved.keepLogin);
            co_return adopt(co_await AuthService::refresh(m_mode, saved));
        }
    } catch (const SSOLoginError& error) {
        if (error.kind != Kind::unavailable)
            co_return report(error);
        Logger::warn(LogCategory::login, "Automatic sign-in failed: " + describe(error));
        message = messageFor(error);
    } catch (const SecretStore::Unavailable& error) {
        Logger::warn(LogCategory::login, "The remembered login cannot be read: " + describe(error));
    }
    showLoginScreen();
    view().showFailure(message);
}

Task<> SSOLogin::renewCurrentLogin()
{
    try {
        adopt(co_await AuthService::refresh(m_mode, *loginInfo.get()));
    } catch (const SSOLoginError& error) {
        // Just after a wake the network is often not back yet, and the session is none the worse for it.
        Logger::warn(LogCategory::login, "The login was not renewed: " + describe(error));
        if (error.kind != Kind::unavailable && loginDelegate)
            loginDelegate->tokenRefreshFail();
    }
}

void SSOLogin::adopt(const LoginInfo& login)
{
    closeWindow();
    m_isSavedLoginUntried = false;
    Defaults::standard().set(kUserKey, encode(login.user));
    loginInfo.set(login);
    storeAuthData();
    report(login);
}

void SSOLogin::report(const std::variant<LoginInfo, SSOLoginError>& result) const
{
    if (loginDelegate)
        loginDelegate->loginResult(result);
}

void SSOLogin::setKeepLogin(bool keepLogin)
{
    std::optional<LoginInfo> login = loginInfo.get();
    if (!login || login->keepLogin == keepLogin)
        return;
    login->keepLogin = keepLogin;
    loginInfo.set(login);
    storeAuthData();
}

Task<> SSOLogin::rememberLogin()
{
    const std::optional<LoginInfo> asked = loginInfo.get();
    if (!asked)
        throw Error("There is no login to remember");
    co_await SecretStore::write(kSecretKey, asked->cookieText().toUtf8());

    // The store may have taken long enough for a sign-out or a renewed login to come in between.
    std::optional<LoginInfo> login = loginInfo.get();
    if (!login || login->user.userID != asked->user.userID)
        throw Error("The login changed while the secret store was asked");
    Defaults::standard().set(kRememberedKey, true);
    m_isRememberingRefused = false;
    const bool isRenewed = login->cookies != asked->cookies;
    login->keepLogin = true;
    loginInfo.set(login);
    if (isRenewed)
        storeAuthData();
}

void SSOLogin::storeAuthData()
{
    const LoginInfo& login = *loginInfo.get();
    if (!login.keepLogin)
        return clearAuthData();
    Defaults::standard().set(kRememberedKey, true);
    m_errands.launch(errand(storeSecret(login), "The login is not remembered: "));
}

/// The store may refuse: a locked keyring, its prompt cancelled or left unanswered. Then the login is no
/// longer one to keep, so that nothing promises a sign-in at the next start that will not happen.
Task<> SSOLogin::storeSecret(LoginInfo login)
{
    try {
        co_await SecretStore::write(kSecretKey, login.cookieText().toUtf8());
        m_isRememberingRefused = false;
    } catch (const Error&) {
        std::optional<LoginInfo> current = loginInfo.get();
        if (current && current->keepLogin && current->user.userID == login.user.userID) {
            current->keepLogin = false;
            loginInfo.set(current);
            m_isRememberingRefused = true;
            if (loginDelegate)
                loginDelegate->loginNotRemembered();
        }
        throw;
    }
}

void SSOLogin::clearAuthData()
{
    if (Defaults::standard().boolean(kRememberedKey))
        m_errands.launch(
            errand(removeSecret(SecretStore::remove(kSecretKey)), "The remembered login was not removed: "));
}

void SSOLogin::removeAll()
{
    clearAuthData();
    Defaults::standard().remove(kUserKey);
    Defaults::standard().remove(kAccountKey);
}

void SSOLogin::logout()
{
    if (!isLoggedIn())
        return;
    m_attempt.cancelAll();
    m_errands.launch(
        errand(AuthService::signOut(m_mode, *loginInfo.get()), "The service was not told of the sign-out: "));
    m_isRememberingRefused = false;
    loginInfo.set(std::nullopt);
}

void SSOLogin::terminate()
{
    m_attempt.cancelAll();
    closeWindow();
}

Task<> SSOLogin::flush()
{
    const Deferred<> done;
    const Subscription subscription = m_errandsDone.subscribe([done] { done.resolve(); });
    if (m_errandCount > 0)
        co_await done;
}

Task<> SSOLogin::errand(Task<> task, const char* failure)
{
    ++m_errandCount;
    try {
        co_await task;
    } catch (const Error& error) {
        Logger::warn(LogCategory::login, failure + describe(error));
    }
    if (--m_errandCount == 0)
        m_errandsDone.send();
}

void SSOLogin::windowClosed()
{
    terminate();
    // A cancelled sign-in makes the application forget the remembered login, which may still be good.
    if (!m_isSavedLoginUntried && !isLoggedIn())
        report(SSOLoginError(Kind::cancelled, "The sign-in window was closed"));
}

void SSOLogin::closeWindow()
{
    m_windowClosing = {};
    if (const QPointer<Window> window = std::exchange(m_window, nullptr)) {
        window->hide();
        window->deleteLater();
    }
}

SignInView& SSOLogin::view() const
{
    return static_cast<SignInView&>(*m_window->content());
}

std::optional<LoginInfo::User> UserManager::getLoginUser()
{
    try {
        return decode<std::optional<LoginInfo::User>>(Defaults::standard().value(kUserKey));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace vantorel
