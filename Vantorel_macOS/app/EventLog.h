#pragma once

#include "Platform/system/Task.h"
#include "support/BrannicEventType.h"

namespace vantorel::EventLog {

/// Tells the collector of a user action. A failure is logged, and never retried or thrown.
Task<> send(BrannicEventType event);

/// The event that the extension names when it has carried out a file-manager action.
std::optional<BrannicEventType> fileManagerEvent(const QString& name);

} // namespace vantorel::EventLog
