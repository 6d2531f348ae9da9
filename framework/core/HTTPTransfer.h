// One HTTP/1.x request at a time on a worker thread over a plain TCP connection. The caller
// supplies the whole request text and polls a result code; results take part in demo recording
// and playback, so a replayed run sees the same outcome without touching the network.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Thread.h"

namespace plat {
class TcpSocket;
}

namespace Quor {

enum HTTPTransferResult {
    HTTP_RESULT_SUCCESS = 0,
    HTTP_RESULT_IDLE = 1,
    HTTP_RESULT_IN_PROGRESS = 2,
    HTTP_RESULT_NOT_FOUND = 3,
    HTTP_RESULT_OTHER_STATUS = 4,  // also a response that is not HTTP at all
    HTTP_RESULT_ABORTED = 5,
    HTTP_RESULT_SOCKET_FAILED = 6,  // also a connection that ends inside the body
    HTTP_RESULT_HOST_NOT_FOUND = 7,
    HTTP_RESULT_CONNECT_FAILED = 8,
    HTTP_RESULT_SEND_FAILED = 9,
};

class HTTPTransfer {
public:
    HTTPTransfer();
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    void SendRequest(const std::string& url, const std::string& request);
    int GetResult();
    void Abort();
    void WaitUntilDone();
    void Reset();

    // Read by the owner once the result has left 2.
    std::string GetContent() const;
    int GetContentLength() const { return mContentLength.load(); }

    int GetTransferId() const { return mTransferId; }
    const std::string& GetHost() const { return mHost; }
    uint16_t GetPort() const { return mPort; }
    const std::string& GetPath() const { return mPath; }
    const std::string& GetProtocol() const { return mProtocol; }

    // "proto://host:port/path" with every piece but the host optional; port 80 when none is
    // given, 0 when the given one is not a port number.
    static void SplitUrl(const std::string& url, std::string& protocol, std::string& host, uint16_t& port,
                         std::string& path);

private:
    void Start();
    void RunTransfer();
    void ReceiveResponse(plat::TcpSocket& socket);
    bool WaitForSocket(plat::TcpSocket& socket, bool readable, bool writable);
    void Finish(int code);
    void SyncWithDemo();
    void JoinWorker();
    void AppendContent(const char* data, size_t size);

    int mTransferId;
    std::string mRequest;
    std::string mUrl, mProtocol, mHost, mPath;
    uint16_t mPort = 80;
    std::atomic<int> mContentLength{0};
    mutable std::mutex mContentLock;
    std::string mContent;

    std::atomic<bool> mBusy{false}, mThreadRunning{false}, mDone{false}, mAborted{false};
    std::atomic<int> mResult{HTTP_RESULT_IDLE};
    int mLastDemoResult = HTTP_RESULT_IDLE;
    plat::Thread mWorker;
};

// The program's one transfer, used by the crash report upload.
HTTPTransfer& GlobalHTTPTransfer();

}  // namespace Quor
