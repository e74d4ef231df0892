#pragma once

#include <QtGlobal>

namespace vantorel::sandbox {

/// A loopback port that the system gives to nobody else while this lives, so that a server can be killed
/// and started on it again. The server binds it with SO_REUSEADDR; without one, connections are refused.
class ReservedPort {
public:
    /// Takes any free port if `preferred` is 0 or in use. Throws `Error`.
    explicit ReservedPort(quint16 preferred = 0);
    Q_DISABLE_COPY_MOVE(ReservedPort)
    ~ReservedPort();

    quint16 number() const { return m_number; }

private:
    int m_socket;
    quint16 m_number = 0;
};

} // namespace vantorel::sandbox
