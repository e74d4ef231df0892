#pragma once

#include "Platform/system/Scheduler.h"

namespace vantorel::Memory {

/// Gives the free pages of the heap back to the system a little after the first call, once for any number
/// of calls in between. The C library keeps what a burst of work has freed for a burst that may never
/// come, so a program that runs all day would otherwise keep its busiest moment's memory.
void releaseSoon();

constexpr Duration kReleaseDelay = 10s;

} // namespace vantorel::Memory
