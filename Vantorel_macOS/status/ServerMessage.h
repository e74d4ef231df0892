#pragma once

#include "Common/SyncMessage.h"

#include <variant>

namespace vantorel {

struct SubscriptionResult {
    QStringList acknowledged;
    QStringList failed;
};

/// What the push channel delivers.
using ServerMessage = std::variant<SyncMessage, SubscriptionResult>;

} // namespace vantorel
