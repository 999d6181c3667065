/*
 * Claims a loopback TCP port for the object's lifetime. Binding to port 0 lets the kernel pick a
 * free port. Silent ports also listen, and the destructor closes the descriptor.
 */
#include "ReservedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace drav::test {

ReservedPort::ReservedPort(Kind kind)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    if (kind == Kind::Silent && ::listen(m_fd, 16) != 0)
        return;
    // Reached only when every step succeeded; on any failure port() stays 0.
    m_port = ntohs(address.sin_port);
}

ReservedPort::~ReservedPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace drav::test
