// A one-connection HTTP server on 127.0.0.1 for transfer tests: it reads the request head,
// sends a scripted answer, then hangs up or holds the connection until the client lets go.
// Every wait is bounded so a broken transfer fails the test instead of hanging it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
public:
    enum class Then { HangUp, Hold };

    LoopbackServer(std::string answer, Then then) : mAnswer(std::move(answer)), mThen(then)
    {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof at;
        ::bind(mListener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(mListener, 1);
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&at), &len);
        mPort = ntohs(at.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        ::close(mListener);
    }

    uint16_t Port() const { return mPort; }
    std::string Url() const { return "127.0.0.1:" + std::to_string(mPort); }
    // What the client sent before the server answered. Waits for the server to finish first,
    // since its thread appends to the request until then.
    const std::string& Request()
    {
        if (mThread.joinable())
            mThread.join();
        return mRequest;
    }
    // Waits (bounded) until the whole request head has arrived; false if it never did.
    bool WaitForRequestHead()
    {
        std::unique_lock<std::mutex> lock(mHeadMutex);
        return mHeadCondition.wait_for(lock, std::chrono::seconds(5), [this] { return mHeadArrived; });
    }
    // True when the client closed the connection while the server still held it. Waits for the
    // server to finish, so the answer does not race the server noticing the close.
    bool ClientClosedFirst()
    {
        if (mThread.joinable())
            mThread.join();
        return mClientClosedFirst;
    }

private:
    bool WaitReadable(int fd, int totalMs)
    {
        for (int waited = 0; waited < totalMs && !mStop; waited += 50) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        if (!WaitReadable(mListener, 5000))
            return;
        const int fd = ::accept(mListener, nullptr, nullptr);
        if (fd < 0)
            return;
        char buf[4096];
        while (mRequest.find("\r\n\r\n") == std::string::npos && WaitReadable(fd, 5000)) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            mRequest.append(buf, static_cast<size_t>(n));
        }
        {
            const std::lock_guard<std::mutex> lock(mHeadMutex);
            mHeadArrived = mRequest.find("\r\n\r\n") != std::string::npos;
        }
        mHeadCondition.notify_all();
        // Whatever body followed the head.
        const size_t lengthAt = mRequest.find("Content-Length: ");
        if (lengthAt != std::string::npos) {
            const size_t want = mRequest.find("\r\n\r\n") + 4 + std::stoul(mRequest.substr(lengthAt + 16));
            while (mRequest.size() < want && WaitReadable(fd, 5000)) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                mRequest.append(buf, static_cast<size_t>(n));
            }
        }
        for (size_t sent = 0; sent < mAnswer.size();) {
            const ssize_t n = ::send(fd, mAnswer.data() + sent, mAnswer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        if (mThen == Then::Hold) {
            while (WaitReadable(fd, 5000)) {
                if (::recv(fd, buf, sizeof buf, 0) <= 0) {
                    mClientClosedFirst = true;
                    break;
                }
            }
        }
        ::close(fd);
    }

    std::string mAnswer;
    Then mThen;
    int mListener = -1;
    uint16_t mPort = 0;
    std::string mRequest;
    std::atomic<bool> mStop{false};
    bool mClientClosedFirst = false;
    std::mutex mHeadMutex;
    std::condition_variable mHeadCondition;
    bool mHeadArrived = false;
    std::thread mThread;
};
