#include "Platform/system/Scheduler.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace vantorel {
namespace {

Duration steadyTime()
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void runPostedCalls()
{
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
}

} // namespace

Scheduler& Scheduler::shared()
{
    // Never destroyed: other singletons stop their timers while the process ends.
    static auto* const scheduler = new Scheduler;
    return *scheduler;
}

Duration Scheduler::now() const
{
    return m_frozenAt.value_or(steadyTime()) + m_skipped;
}

void Scheduler::freeze()
{
    m_frozenAt = m_frozenAt.value_or(steadyTime());
    arm();
}

void Scheduler::advance(Duration duration)
{
    runPostedCalls();
    const Duration end = now() + duration;
    while (!m_queue.empty() && m_queue.begin()->first <= end) {
        m_skipped += std::max(m_queue.begin()->first - now(), 0ms);
        fireNext();
        runPostedCalls();
    }
    m_skipped += std::max(end - now(), 0ms);
    arm();
}

std::optional<Duration> Scheduler::nextDue() const
{
    if (m_queue.empty())
        return std::nullopt;
    return m_queue.begin()->first;
}

void Scheduler::fireNext()
{
    m_queue.begin()->second->fire();
}

void Scheduler::fireDue()
{
    if (!m_queue.empty() && m_queue.begin()->first <= now())
        fireNext();
    arm();
}

void Scheduler::arm()
{
    if (m_queue.empty() || m_frozenAt || !qApp) {
        if (m_alarm)
            m_alarm->stop();
        return;
    }
    if (!m_alarm) {
        m_alarm = new QTimer(qApp);
        m_alarm->setSingleShot(true);
        m_alarm->setTimerType(Qt::PreciseTimer);
        m_alarm->callOnTimeout([this] { fireDue(); });
    }
    m_alarm->start(std::clamp<Duration>(m_queue.begin()->first - now(), 0ms, 24h));
}

void Timer::start(Duration delay, std::function<void()> action)
{
    m_interval.reset();
    m_action = std::move(action);
    schedule(delay);
}

void Timer::repeat(Duration interval, std::function<void()> action)
{
    start(interval, std::move(action));
    m_interval = interval;
}

void Timer::stop()
{
    if (!m_entry)
        return;
    Scheduler::shared().m_queue.erase(*std::exchange(m_entry, {}));
    Scheduler::shared().arm();
}

void Timer::schedule(Duration delay)
{
    stop();
    Scheduler& scheduler = Scheduler::shared();
    m_entry = scheduler.m_queue.emplace(scheduler.now() + delay, this);
    scheduler.arm();
}

void Timer::fire()
{
    // The action may restart or destroy this timer.
    const auto action = m_action;
    if (m_interval)
        schedule(*m_interval);
    else
        stop();
    action();
}

Task<> sleepFor(Duration duration)
{
    const Deferred<> elapsed;
    Timer timer;
    timer.start(duration, [elapsed] { elapsed.resolve(); });
    co_await elapsed;
}

void post(QObject* context, std::function<void()> action)
{
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

} // namespace vantorel
