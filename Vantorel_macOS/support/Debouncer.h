#pragma once

#include "Platform/system/Scheduler.h"

namespace vantorel {

/// Of a burst of calls closer together than the delay, runs only the last.
class Debouncer {
public:
    void debounce(Duration delay, std::function<void()> action) { m_timer.start(delay, std::move(action)); }
    void cancel() { m_timer.stop(); }

private:
    Timer m_timer;
};

} // namespace vantorel
