#include "Sandbox/base/ReservedPort.h"

#include "Platform/system/Error.h"

#include <netinet/in.h>
#include <unistd.h>

namespace vantorel::sandbox {

ReservedPort::ReservedPort(quint16 preferred)
    : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    const int on = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    for (const quint16 port : {preferred, quint16(0)}) {
        sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        socklen_t size = sizeof address;
        if (bind(m_socket, generic, size) == 0 && getsockname(m_socket, generic, &size) == 0) {
            m_number = ntohs(address.sin_port);
            return;
        }
    }
    close(m_socket);
    throw Error("No loopback port is free");
}

ReservedPort::~ReservedPort()
{
    close(m_socket);
}

} // namespace vantorel::sandbox
