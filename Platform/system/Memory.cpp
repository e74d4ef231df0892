#include "Platform/system/Memory.h"

#include <malloc.h>

namespace vantorel::Memory {

void releaseSoon()
{
    // Never destroyed, because a timer must not outlive the event loop's clock.
    static auto* const release = new Timer;
    if (!release->isActive())
        release->start(kReleaseDelay, [] { malloc_trim(0); });
}

} // namespace vantorel::Memory
