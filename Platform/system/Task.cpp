#include "Platform/system/Task.h"

#include "Platform/system/Error.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace vantorel {
namespace detail {

/// One launched task with everything that it awaits. Whoever resumes it keeps it alive meanwhile, so a
/// cancellation never destroys a coroutine that is running.
class Strand : public std::enable_shared_from_this<Strand> {
public:
    Strand(TaskScope& scope, Task<> task)
        : m_scope(&scope)
        , m_task(std::move(task))
    {
        m_task.m_handle.promise().strand = this;
    }

    void start() { resume(m_task.m_handle); }
    void cancel() { m_scope = nullptr; }
    bool isCancelled() const { return m_scope == nullptr; }

    void resume(std::coroutine_handle<> coroutine)
    {
        const auto self = shared_from_this();
        coroutine.resume();
        if (!m_task.m_handle.done())
            return;
        if (m_scope)
            std::erase(m_scope->m_strands, self);
        try {
            m_task.await_resume();
        } catch (...) {
            qWarning("A task ended with an error: %s", qUtf8Printable(describe(std::current_exception())));
        }
    }

private:
    TaskScope* m_scope;
    Task<> m_task;
};

bool isCancelled(const Strand& strand)
{
    return strand.isCancelled();
}

Waiter::Waiter(Strand& strand, std::coroutine_handle<> coroutine)
    : m_strand(strand.weak_from_this())
    , m_coroutine(coroutine)
{}

void Waiter::wake()
{
    if (m_strand.expired())
        return;
    QMetaObject::invokeMethod(
        qApp,
        [weak = std::exchange(m_strand, {}), coroutine = m_coroutine] {
            if (const auto strand = weak.lock(); strand && !strand->isCancelled())
                strand->resume(coroutine);
        },
        Qt::QueuedConnection);
}

void runOnWorker(std::function<void()> work, std::function<void()> then)
{
    // The application waits for this pool before it goes away, so there is always someone to post to.
    QThreadPool::globalInstance()->start(
        [application = qApp, work = std::move(work), then = std::move(then)]() mutable {
            work();
            QMetaObject::invokeMethod(application, std::move(then), Qt::QueuedConnection);
        });
}

} // namespace detail

void TaskScope::launch(Task<> task)
{
    m_strands.emplace_back(std::make_shared<detail::Strand>(*this, std::move(task)))->start();
}

void TaskScope::cancelAll()
{
    const auto strands = std::exchange(m_strands, {});
    for (const auto& strand : strands)
        strand->cancel();
}

} // namespace vantorel
