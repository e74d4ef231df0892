#pragma once

#include "Platform/system/Task.h"

#include <QString>

namespace vantorel {

/// Zips the logs, sends the archive to the service, and answers the address from which support can fetch
/// it. However it ends, the logs stay and the archive does not. Throws `Error`.
Task<QString> uploadLogs();

} // namespace vantorel
