#pragma once

#include "Common/RpcChannel.h"

namespace vantorel {

/// What an honest message of each method of the link to the sync extension can need, at either end.
const RpcChannel::Bounds& extensionMessageBounds();

} // namespace vantorel
