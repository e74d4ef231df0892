#pragma once

#include "Common/SyncMessage.h"

namespace vantorel {

/// Takes the push messages that the channel does not act on itself.
class NotificationHandlerProtocol {
public:
    virtual ~NotificationHandlerProtocol() = default;

    virtual void postNotificationByMessageAction(const SyncMessage& message) = 0;
};

} // namespace vantorel
