#pragma once

#include "Platform/system/Task.h"

#include <QString>

/// How many devices a user may be signed in on, and what follows when this one is signed out for them.
namespace vantorel::SessionManager {

inline constexpr int maxSessionsAllowed = 3;

/// True if this login may go on; false at the limit, and if the service could not be asked.
Task<bool> checkSessionLimit();

enum class LoginData { keep, remove };

/// Opens the sign-in window from the event loop, so after the caller's logout, and runs `explanation` once
/// the window has had time to appear. Both outlive the caller.
void relogin(LoginData loginData, Task<> explanation);

/// `relogin`, explained by a warning.
void showReloginAlert(const QString& message);

} // namespace vantorel::SessionManager
