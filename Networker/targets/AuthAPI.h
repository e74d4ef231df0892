#pragma once

#include "Networker/targets/TargetType.h"

namespace vantorel::AuthAPI {

inline TargetType getToken()
{
    return {.base = ServiceHost::auth,
            .segments = {"a", "login", "transfer", "getCode"},
            .hasSecretAnswer = true};
}

} // namespace vantorel::AuthAPI
