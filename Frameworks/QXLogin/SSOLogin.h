#pragma once

#include "Platform/system/Subject.h"
#include "QXLogin/LoginInfo.h"

namespace vantorel {

/// The signed-in user and the way to sign in.
class SSOLogin {
public:
    static SSOLogin& shared();

    bool isLoggedIn() const { return loginInfo->has_value(); }

    /// With `autoLogin` tries the remembered login first; otherwise shows the sign-in window.
    void login(bool autoLogin);

    /// Forgets the remembered login.
    void clearAuthData();
    /// Forgets the remembered login and the user's name.
    void removeAll();

    Published<std::optional<LoginInfo>> loginInfo;
};

namespace UserManager {
/// The user of the last login.
std::optional<LoginInfo::User> getLoginUser();
} // namespace UserManager

} // namespace vantorel
