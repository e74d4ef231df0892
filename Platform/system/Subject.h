#pragma once

#include <QObject>

#include <concepts>
#include <functional>
#include <tuple>
#include <utility>

namespace vantorel {

namespace detail {
class Relay : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void fired(const void* values);
};
} // namespace detail

/// Ends a subscription when it is dropped or replaced.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(QMetaObject::Connection connection)
        : m_connection(std::move(connection))
    {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept
    {
        QObject::disconnect(std::exchange(m_connection, std::exchange(other.m_connection, {})));
        return *this;
    }
    ~Subscription() { QObject::disconnect(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

/// A typed signal that can be a plain member. Subscribers are called at once, in the order they came.
template <class... Values>
class Subject {
public:
    using Handler = std::function<void(const Values&...)>;

    void send(const Values&... values)
    {
        const Packed packed(values...);
        Q_EMIT m_relay.fired(&packed);
    }

    /// Subscribes for as long as `context` lives.
    void subscribe(const QObject* context, Handler handler) const { connect(context, std::move(handler)); }

    /// Subscribes for as long as the result is kept.
    Subscription subscribe(Handler handler) const
    {
        return Subscription(connect(&m_relay, std::move(handler)));
    }

private:
    using Packed = std::tuple<const Values&...>;

    QMetaObject::Connection connect(const QObject* context, Handler handler) const
    {
        return QObject::connect(
            &m_relay, &detail::Relay::fired, context,
            [handler = std::move(handler)](const void* packed) {
                std::apply(handler, *static_cast<const Packed*>(packed));
            },
            Qt::DirectConnection);
    }

    detail::Relay m_relay;
};

/// A value whose observers hear of each change. `T` is compared with `==` if it can be.
template <class T>
class Published {
public:
    using Handler = typename Subject<T>::Handler;

    explicit Published(T value = {})
        : m_value(std::move(value))
    {}

    const T& get() const { return m_value; }
    const T* operator->() const { return &m_value; }

    void set(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (value == m_value)
                return;
        }
        m_value = std::move(value);
        m_changes.send(m_value);
    }

    /// Calls `handler` now, and after each change for as long as `context` lives.
    void observe(const QObject* context, const Handler& handler) const
    {
        m_changes.subscribe(context, handler);
        handler(m_value);
    }

    const Subject<T>& changes() const { return m_changes; }

private:
    T m_value;
    Subject<T> m_changes;
};

} // namespace vantorel
