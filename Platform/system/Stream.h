#pragma once

#include "Platform/system/Task.h"

#include <deque>

namespace vantorel {

/// Values that arrive over time, buffered for one consumer:
///
///     while (const auto message = co_await stream.next())
///         handle(*message);
template <class T>
class Stream {
    struct State {
        std::deque<T> buffer;
        bool isFinished = false;
        std::exception_ptr error;
        Deferred<> news;
    };

public:
    /// The producer's end. It does nothing once the stream is finished or gone.
    class Continuation {
    public:
        Continuation() = default;

        void yield(T value) const
        {
            if (const auto state = m_state.lock(); state && !state->isFinished) {
                state->buffer.push_back(std::move(value));
                state->news.resolve();
            }
        }

        /// What waits for the consumer.
        std::size_t buffered() const
        {
            const auto state = m_state.lock();
            return state ? state->buffer.size() : 0;
        }

        /// Ends the stream after what is buffered; `next` then throws `error`, if there is one.
        void finish(std::exception_ptr error = nullptr) const
        {
            if (const auto state = m_state.lock(); state && !state->isFinished) {
                state->isFinished = true;
                state->error = std::move(error);
                state->news.resolve();
            }
        }

    private:
        friend class Stream;
        std::weak_ptr<State> m_state;
    };

    Continuation continuation() const
    {
        Continuation result;
        result.m_state = m_state;
        return result;
    }

    /// Runs the task that feeds this stream. It is cancelled when the consumer drops the stream.
    void feedFrom(Task<> producer) { m_producer->launch(std::move(producer)); }

    /// The next value, or nothing at the end.
    Task<std::optional<T>> next() { return nextOf(m_state); }

private:
    static Task<std::optional<T>> nextOf(std::shared_ptr<State> state)
    {
        while (state->buffer.empty() && !state->isFinished) {
            state->news = {};
            co_await state->news;
        }
        if (state->buffer.empty()) {
            if (state->error)
                std::rethrow_exception(state->error);
            co_return std::nullopt;
        }
        T value = std::move(state->buffer.front());
        state->buffer.pop_front();
        co_return value;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::unique_ptr<TaskScope> m_producer = std::make_unique<TaskScope>();
};

} // namespace vantorel
