#pragma once

#include <QtGlobal>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// Coroutines with an owner.
//
// A `Task` does nothing until it is awaited or launched in a `TaskScope`. When the scope is cancelled or
// destroyed, the whole chain of suspended coroutines is destroyed with it: their locals are released
// (timers stop, requests are aborted) and no code after the `co_await` ever runs. So a member coroutine
// that was launched in a member scope may use `this` freely. Everything here belongs to the GUI thread.

namespace vantorel {

/// A value or an error that is yet to be handed over.
template <class T>
class Outcome {
public:
    bool isSet() const { return m_value || m_error; }
    void succeed(auto&&... value) { m_value.emplace(std::forward<decltype(value)>(value)...); }
    void fail(std::exception_ptr error) { m_error = std::move(error); }

    T take()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_value);
    }

private:
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> m_value;
    std::exception_ptr m_error;
};

namespace detail {

class Strand;

struct PromiseBase {
    struct ReturnToCaller : std::suspend_always {
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
        {
            return self.promise().caller;
        }
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToCaller final_suspend() noexcept { return {}; }

    Strand* strand = nullptr;
    std::coroutine_handle<> caller = std::noop_coroutine();
};

template <class T>
struct Returning : PromiseBase {
    void return_value(T value) { outcome.succeed(std::move(value)); }
    Outcome<T> outcome;
};

template <>
struct Returning<void> : PromiseBase {
    void return_void() { outcome.succeed(); }
    Outcome<void> outcome;
};

bool isCancelled(const Strand& strand);

/// A suspended coroutine, as seen by whatever it waits for.
class Waiter {
public:
    Waiter() = default;
    Waiter(Strand& strand, std::coroutine_handle<> coroutine);

    /// Resumes the coroutine from the event loop, unless it has been cancelled by then.
    void wake();

private:
    std::weak_ptr<Strand> m_strand;
    std::coroutine_handle<> m_coroutine;
};

} // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Returning<T> {
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        void unhandled_exception() { this->outcome.fail(std::current_exception()); }
    };

    Task(Task&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {}
    Task& operator=(Task&&) = delete;
    ~Task()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool await_ready() const noexcept { return false; }

    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) noexcept
    {
        m_handle.promise().strand = caller.promise().strand;
        m_handle.promise().caller = caller;
        if (detail::isCancelled(*caller.promise().strand))
            return std::noop_coroutine();
        return m_handle;
    }

    T await_resume() { return m_handle.promise().outcome.take(); }

private:
    friend class detail::Strand;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle handle)
        : m_handle(handle)
    {}

    Handle m_handle;
};

/// Owns running tasks. Declare it after the members that they use, so that it is destroyed first.
class TaskScope {
public:
    TaskScope() = default;
    Q_DISABLE_COPY_MOVE(TaskScope)
    ~TaskScope() { cancelAll(); }

    /// Runs the task up to its first suspension. An error that escapes from it is logged.
    void launch(Task<> task);

    /// A task that cancels its own scope runs on to its next `co_await`, and ends there.
    void cancelAll();

    bool isIdle() const { return m_strands.empty(); }

private:
    friend class detail::Strand;
    std::vector<std::shared_ptr<detail::Strand>> m_strands;
};

/// The bridge from a callback to a coroutine: hand a copy to the callback, and await another.
/// The first `resolve` or `reject` counts. One that comes after a cancellation is harmless.
template <class T = void>
class Deferred {
public:
    void resolve(auto&&... value) const
    {
        if (!isSettled())
            m_state->outcome.succeed(std::forward<decltype(value)>(value)...);
        m_state->waiter.wake();
    }

    void reject(std::exception_ptr error) const
    {
        if (!isSettled())
            m_state->outcome.fail(std::move(error));
        m_state->waiter.wake();
    }

    void reject(std::derived_from<std::exception> auto error) const
    {
        reject(std::make_exception_ptr(std::move(error)));
    }

    bool isSettled() const { return m_state->outcome.isSet(); }

    bool await_ready() const noexcept { return false; }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> coroutine) const
    {
        detail::Strand& strand = *coroutine.promise().strand;
        if (isSettled())
            return detail::isCancelled(strand);
        m_state->waiter = {strand, coroutine};
        return true;
    }

    T await_resume() const { return m_state->outcome.take(); }

private:
    struct State {
        Outcome<T> outcome;
        detail::Waiter waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

namespace detail {
void runOnWorker(std::function<void()> work, std::function<void()> then);
}

/// Runs blocking work on a worker thread. It cannot be interrupted, so it must own all that it uses.
template <class Work, class T = std::invoke_result_t<Work>>
Task<T> inBackground(Work work)
{
    const auto outcome = std::make_shared<Outcome<T>>();
    const Deferred<> done;
    detail::runOnWorker(
        [outcome, work = std::move(work)] {
            try {
                if constexpr (std::is_void_v<T>)
                    work();
                else
                    outcome->succeed(work());
            } catch (...) {
                outcome->fail(std::current_exception());
            }
        },
        [done] { done.resolve(); });
    co_await done;
    co_return outcome->take();
}

} // namespace vantorel
