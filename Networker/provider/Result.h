#pragma once

#include <exception>
#include <type_traits>
#include <variant>

namespace vantorel {

/// A value or a failure, for where a failure is handed on instead of thrown.
template <class Value, class Failure = std::exception_ptr>
class Result {
public:
    Result(Value value)
        : m_case(std::move(value))
    {}
    Result(Failure failure)
        : m_case(std::move(failure))
    {}

    /// Null for a success.
    const Failure* failure() const { return std::get_if<Failure>(&m_case); }

    /// The value. Throws the failure.
    const Value& get() const
    {
        if (failure())
            std::rethrow_exception(erased(*failure()));
        return std::get<Value>(m_case);
    }

    /// What `transform` throws becomes the failure.
    template <class Transform>
    Result<std::invoke_result_t<Transform, const Value&>> tryMap(Transform transform) const
    {
        try {
            return transform(get());
        } catch (...) {
            return std::current_exception();
        }
    }

    /// What `transform` answers or throws takes the place of the failure.
    Result<Value> tryMapError(auto transform) const
    {
        if (!failure())
            return get();
        try {
            return erased(transform(*failure()));
        } catch (...) {
            return std::current_exception();
        }
    }

private:
    static std::exception_ptr erased(const std::exception_ptr& error) { return error; }
    static std::exception_ptr erased(const auto& error) { return std::make_exception_ptr(error); }

    std::variant<Value, Failure> m_case;
};

} // namespace vantorel
