#pragma once

#include "Platform/system/Subject.h"

namespace vantorel::CommonNotice {

/// True while a mandatory update is pending.
Published<bool>& isForceUpdate();

} // namespace vantorel::CommonNotice
