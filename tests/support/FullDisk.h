#pragma once

#include <QtGlobal>

#include <sys/resource.h>

#include <csignal>

namespace vantorel::test {

/// While this lives, no file of this process can grow beyond `room` bytes.
class FullDisk {
public:
    explicit FullDisk(rlim_t room)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit full{room, m_before.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &full);
    }
    Q_DISABLE_COPY_MOVE(FullDisk)
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

} // namespace vantorel::test
