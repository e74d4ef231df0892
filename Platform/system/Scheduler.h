#pragma once

#include "Platform/system/Task.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace vantorel {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

class Timer;

/// The one clock behind every delay, so that a test can move time by hand.
class Scheduler {
public:
    static Scheduler& shared();

    /// Monotonic time since an arbitrary start.
    Duration now() const;

    /// Stops the clock: from here on only `advance` moves it.
    void freeze();

    /// Skips ahead, firing each timer at its moment and running what it posts before the next one.
    void advance(Duration duration);

    /// When the earliest timer is due, if any is running.
    std::optional<Duration> nextDue() const;

private:
    friend class Timer;
    using Queue = std::multimap<Duration, Timer*>;

    void fireNext();
    void fireDue();
    void arm();

    Queue m_queue;
    QPointer<QTimer> m_alarm;
    std::optional<Duration> m_frozenAt;
    Duration m_skipped{};
};

/// A delayed or repeating call that ends with its owner. Starting it again replaces the earlier call.
class Timer {
public:
    Timer() = default;
    Q_DISABLE_COPY_MOVE(Timer)
    ~Timer() { stop(); }

    void start(Duration delay, std::function<void()> action);
    void repeat(Duration interval, std::function<void()> action);
    void stop();
    bool isActive() const { return m_entry.has_value(); }

private:
    friend class Scheduler;
    void schedule(Duration delay);
    void fire();

    std::optional<Scheduler::Queue::iterator> m_entry;
    std::optional<Duration> m_interval;
    std::function<void()> m_action;
};

Task<> sleepFor(Duration duration);

/// Runs `action` from the event loop, in the order of posting, unless `context` is gone by then.
/// Any thread may call this.
void post(QObject* context, std::function<void()> action);

} // namespace vantorel
