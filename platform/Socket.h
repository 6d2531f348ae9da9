// Non-blocking TCP client sockets over POSIX for the HTTP transfer. Every wait is bounded by the
// caller's timeout, so a worker that polls its abort flag between waits notices an abort promptly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class TcpSocket {
public:
    enum class Status { Ok, Failed, HostNotFound, ConnectFailed, Closed };
    enum class Wait { Ready, Timeout, Error };

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Makes a non-blocking IPv4 stream socket. Failed when the system refuses one.
    Status Create();
    // Resolves a dotted address or a host name to an IPv4 address (network order).
    static Status Resolve(const std::string& host, uint32_t& address);
    // Starts a connection; Ok when it completed or is in progress (wait for writable).
    Status StartConnect(uint32_t address, uint16_t port);
    // Waits up to timeoutMs for the wanted readiness. A socket error (a refused connection
    // included) is reported as Error.
    Wait WaitFor(bool readable, bool writable, int timeoutMs);
    // Sends what it can; the count sent, or -1 on failure. Never raises SIGPIPE.
    long Send(const void* data, size_t size);
    // Receives what is there; the count, 0 when the peer closed, -1 on failure, kNothingYet
    // when a non-blocking read found nothing.
    static constexpr long kNothingYet = -2;
    long Receive(void* data, size_t size);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace plat
