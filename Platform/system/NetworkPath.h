#pragma once

#include "Platform/system/Subject.h"

/// This computer's way onto the network, as the kernel reports it.
namespace vantorel::NetworkPath {

/// Whether there is a default route through an interface that is up. Asks the kernel at each call.
bool isReachable();

/// Sent when an address or a default route comes or goes. Listening begins with the first call.
const Subject<>& changed();

} // namespace vantorel::NetworkPath
