#pragma once

#include "Platform/system/Task.h"
#include "QXLogin/LoginInfo.h"

namespace vantorel {

enum class ServiceMode { alpha, stage, real };

class SSOLoginError : public Error {
public:
    enum class Kind {
        /// The service does not know the account, the password or the remembered session.
        refused,
        /// It knows the account, which may not sign in.
        forbidden,
        /// The user closed the sign-in window.
        cancelled,
        /// There was no answer that we understand, which says nothing about the login.
        unavailable,
    };

    SSOLoginError(Kind failure, const QString& description)
        : Error(description)
        , kind(failure)
    {}

    Kind kind;
    /// With `unavailable`: the service's certificate was refused, before anything was sent.
    bool isCertificateRefused = false;
};

/// The calls to the deployment's auth host (see docs/integration.md). Each throws `SSOLoginError`.
namespace AuthService {

Task<LoginInfo> signIn(ServiceMode mode, QString account, QString password);

/// Trades a login's cookies for fresh ones.
Task<LoginInfo> refresh(ServiceMode mode, LoginInfo login);

Task<> signOut(ServiceMode mode, LoginInfo login);

} // namespace AuthService
} // namespace vantorel
