#pragma once

#include "Networker/provider/MoyaProvider.h"

namespace vantorel {

/// Sends targets with the configuration and the provider that it has when they start. A status outside
/// 200 to 299 is a failure, and one that says "UNAUTHORIZED" runs `onUnauthorized` before it is handed on.
struct NetworkManager {
    MoyaProvider provider;
    ServerConfiguration config;
    std::function<void()> onUnauthorized;

    Task<RequestResult> request(TargetType target) const;
    /// Starts at once.
    ProgressStream requestWithProgress(TargetType target) const;
};

} // namespace vantorel
