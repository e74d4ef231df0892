#pragma once

#include "Common/SyncMessage.h"

#include <variant>

namespace vantorel {

struct SubscriptionResult {
    QStringList acknowledged;
    QStringList failed;
};

/// News for the user of the service as a whole, which the channel may carry beside the sync messages.
struct NoticeMessage {
    QString description;
};

/// What the push channel delivers.
using ServerMessage = std::variant<SyncMessage, NoticeMessage, SubscriptionResult>;

} // namespace vantorel
