#pragma once

#include "Networker/provider/Response.h"
#include "Networker/targets/TargetType.h"

namespace vantorel {

/// Sees each request of a provider and its result, and may change them.
class PluginType {
public:
    virtual ~PluginType() = default;

    virtual HttpRequest prepare(HttpRequest request, const TargetType&) { return request; }
    /// `request` is absent if the target does not make one.
    virtual void willSend(const std::optional<HttpRequest>& request, const HttpHeaders& sessionHeaders,
                          const TargetType& target) = 0;
    virtual void didReceive(const RequestResult& result, const TargetType& target) = 0;
    virtual RequestResult process(RequestResult result, const TargetType&) { return result; }
};

/// Sends targets, trusting the deployment's extra authorities. Each request takes its own copy of it.
struct MoyaProvider {
    HttpSession session;
    QList<std::shared_ptr<PluginType>> plugins;

    /// An answer of any status is a success here. The last progress event carries that answer.
    Task<RequestResult> request(TargetType target,
                                std::function<void(const ProgressResponse&)> onProgress = {}) const;
};

} // namespace vantorel
