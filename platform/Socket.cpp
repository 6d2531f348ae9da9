/*
 * Runs one IPv4 TCP client connection over a non-blocking descriptor. A caller resolves the host,
 * creates the socket, starts the connection and waits for it to become writable before it sends or
 * receives. The object's only state is fd_, where -1 means no socket.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace plat {

TcpSocket::~TcpSocket() { Close(); }

TcpSocket::Status TcpSocket::Create()
{
    // Creating again on an open object drops the old connection first, so its descriptor does not
    // leak.
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd_ >= 0 ? Status::Ok : Status::Failed;
}

TcpSocket::Status TcpSocket::Resolve(const std::string& host, uint32_t& address)
{
    in_addr dotted{};
    if (!host.empty() && ::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        address = dotted.s_addr;
        return Status::Ok;
    }
    if (host.empty())
        return Status::HostNotFound;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return Status::HostNotFound;
    // The hints ask for AF_INET only, which makes this cast valid. The first address found is
    // used, already in network order, so StartConnect copies it unchanged.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return Status::Ok;
}

TcpSocket::Status TcpSocket::StartConnect(uint32_t address, uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 || errno == EINPROGRESS)
        return Status::Ok;
    return Status::ConnectFailed;
}

TcpSocket::Wait TcpSocket::WaitFor(bool readable, bool writable, int timeoutMs)
{
    pollfd p{};
    p.fd = fd_;
    p.events = static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0));
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0)
        return errno == EINTR ? Wait::Timeout : Wait::Error;
    if (n == 0)
        return Wait::Timeout;
    // A peer that hung up still leaves its last bytes readable; only a pending socket error
    // counts as a failure.
    if (p.revents & (POLLERR | POLLNVAL))
        return Wait::Error;
    // After a hang-up without POLLOUT a writer has nothing to wait for, while a reader still gets
    // Ready.
    if (writable && !(p.revents & POLLOUT) && (p.revents & POLLHUP))
        return Wait::Error;
    // Writability only says that a pending connect has ended; SO_ERROR tells whether it succeeded.
    if (writable) {
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
            return Wait::Error;
    }
    return Wait::Ready;
}

long TcpSocket::Send(const void* data, size_t size)
{
    const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
    return n < 0 ? -1 : static_cast<long>(n);
}

long TcpSocket::Receive(void* data, size_t size)
{
    const ssize_t n = ::recv(fd_, data, size, 0);
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? kNothingYet : -1;
    return static_cast<long>(n);
}

void TcpSocket::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // The reset makes a second Close harmless, such as the destructor's after an explicit one.
    fd_ = -1;
}

}  // namespace plat
