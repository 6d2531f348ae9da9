/*
 * Runs one HTTP request on a worker thread while the owner polls for a result code. SendRequest
 * clears the previous request, stores the new one and starts the worker, which connects, sends,
 * feeds the received bytes through HTTPResponseParser and sets the result. The two threads share
 * atomic flags, with mDone telling the worker's loops to stop, and the body text under
 * mContentLock. During demo playback no worker starts, and the owner's GetResult or WaitUntilDone
 * calls bring in the outcome from the demo instead.
 */
#include "framework/core/HTTPTransfer.h"

#include <chrono>
#include <cstdint>

#include "framework/core/CrashHost.h"
#include "framework/core/HTTPResponseParser.h"
#include "platform/Socket.h"

namespace Quor {

namespace {

std::atomic<int> gNextTransferId{1};

int TakeTransferId() { return gNextTransferId.fetch_add(1); }

}  // namespace

HTTPTransfer::HTTPTransfer() : mTransferId(TakeTransferId()) {}

HTTPTransfer::~HTTPTransfer()
{
    // The worker uses this object's members, so it must have ended before they are destroyed.
    // Abort only asks it to stop; the join waits until it has.
    Abort();
    JoinWorker();
}

void HTTPTransfer::JoinWorker() { mWorker.Join(); }

void HTTPTransfer::SendRequest(const std::string& url, const std::string& request)
{
    Reset();
    // Reset has just taken a number too, so a request moves the shared counter on by two: a lone
    // object built with 1 sends its first request as 3.
    mTransferId = TakeTransferId();
    mUrl = url;
    SplitUrl(mUrl, mProtocol, mHost, mPort, mPath);
    mDone = false;
    mAborted = false;
    mResult = HTTP_RESULT_IN_PROGRESS;
    {
        const std::lock_guard<std::mutex> lock(mContentLock);
        mContent.clear();
    }
    mContentLength = 0;
    mRequest = request;
    Start();
}

void HTTPTransfer::SplitUrl(const std::string& url, std::string& protocol, std::string& host, uint16_t& port,
                            std::string& path)
{
    size_t start = 0;
    const size_t slashes = url.find("//");
    protocol.clear();
    if (slashes != std::string::npos) {
        protocol = url.substr(0, slashes == 0 ? 0 : slashes - 1);
        start = slashes + 2;
    }
    const size_t slash = url.find('/', start);
    std::string hostPart = url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    port = 80;
    const size_t colon = hostPart.find(':');
    if (colon != std::string::npos) {
        // A port that is not a number in range becomes 0, which no connection reaches.
        const std::string digits = hostPart.substr(colon + 1);
        unsigned long value = 0;
        bool ok = !digits.empty() && digits.size() <= 5;
        for (const char c : digits) {
            ok = ok && c >= '0' && c <= '9';
            value = value * 10 + static_cast<unsigned long>(c - '0');
        }
        port = ok && value <= 65535 ? static_cast<uint16_t>(value) : 0;
        hostPart.resize(colon);
    }
    host = hostPart;
}

void HTTPTransfer::Start()
{
    mBusy = true;
    CrashHost* const app = GetCrashHost();
    if (app != nullptr && app->IsPlayingDemo())
        return;  // the result comes from the demo stream
    // Set before the worker starts, because a quick transfer may clear the flag before Start
    // returns; set afterwards, it would stay true for a finished worker.
    mThreadRunning = true;
    // Through the thread layer, so that a crash on the transfer thread is reported too.
    if (!mWorker.Start([this] { RunTransfer(); })) {
        mThreadRunning = false;
        Finish(HTTP_RESULT_SOCKET_FAILED);
        mBusy = false;
    }
}

int HTTPTransfer::GetResult()
{
    SyncWithDemo();
    return mResult.load();
}

void HTTPTransfer::Abort()
{
    // mAborted goes first: a worker that leaves its loops on mDone then checks mAborted, and in
    // the other order it could miss it and report success.
    mAborted = true;
    mDone = true;
}

void HTTPTransfer::WaitUntilDone()
{
    while (mBusy) {
        SyncWithDemo();
        // In demo playback no worker exists to clear mBusy, so the wait ends here once the demo
        // has supplied a result.
        if (!mThreadRunning && mResult != HTTP_RESULT_IN_PROGRESS)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void HTTPTransfer::Reset()
{
    // Join rather than merely wait for a flag: the old worker must be gone before the next
    // request's state is set up, or it could finish the new request with its own result.
    if (mWorker.IsJoinable()) {
        Abort();
        JoinWorker();
    }
    mBusy = false;
    mTransferId = TakeTransferId();
    mResult = HTTP_RESULT_IDLE;
    mLastDemoResult = HTTP_RESULT_IDLE;
    {
        const std::lock_guard<std::mutex> lock(mContentLock);
        mContent.clear();
    }
    mUrl.clear();
    mRequest.clear();
    mPath.clear();
    mDone = false;
    mAborted = false;
}

std::string HTTPTransfer::GetContent() const
{
    const std::lock_guard<std::mutex> lock(mContentLock);
    return mContent;
}

void HTTPTransfer::AppendContent(const char* data, size_t size)
{
    const std::lock_guard<std::mutex> lock(mContentLock);
    mContent.append(data, size);
}

void HTTPTransfer::Finish(int code)
{
    mResult = code;
    mDone = true;
}

// Also returns true when mDone ends the wait, so callers that go on must check mDone themselves. A
// timeout only leads back to the mDone test, so an abort is noticed on a silent connection.
bool HTTPTransfer::WaitForSocket(plat::TcpSocket& socket, bool readable, bool writable)
{
    while (!mDone) {
        switch (socket.WaitFor(readable, writable, 100)) {
        case plat::TcpSocket::Wait::Error:
            Finish(HTTP_RESULT_SOCKET_FAILED);
            return false;
        case plat::TcpSocket::Wait::Ready:
            return true;
        case plat::TcpSocket::Wait::Timeout:
            break;
        }
    }
    return true;
}

void HTTPTransfer::RunTransfer()
{
    plat::TcpSocket socket;
    if (socket.Create() != plat::TcpSocket::Status::Ok) {
        Finish(HTTP_RESULT_SOCKET_FAILED);
    } else if (!mDone) {
        uint32_t address = 0;
        if (plat::TcpSocket::Resolve(mHost, address) != plat::TcpSocket::Status::Ok) {
            Finish(HTTP_RESULT_HOST_NOT_FOUND);
        } else {
            // A failed wait has already stored the socket error; the connect code replaces it,
            // since Finish keeps the last code given.
            if (socket.StartConnect(address, mPort) != plat::TcpSocket::Status::Ok ||
                !WaitForSocket(socket, false, true))
                Finish(HTTP_RESULT_CONNECT_FAILED);
            while (!mRequest.empty() && !mDone) {
                if (!WaitForSocket(socket, false, true) || mDone)
                    break;
                const long sent = socket.Send(mRequest.data(), mRequest.size());
                if (sent < 1) {
                    Finish(HTTP_RESULT_SEND_FAILED);
                    break;
                }
                mRequest.erase(0, static_cast<size_t>(sent));
            }
            if (!mDone)
                ReceiveResponse(socket);
        }
    }
    socket.Close();
    // An abort overrides whatever code was stored. A result still in progress means that no step
    // failed, which counts as success.
    if (mAborted)
        Finish(HTTP_RESULT_ABORTED);
    else if (mResult == HTTP_RESULT_IN_PROGRESS)
        mResult = HTTP_RESULT_SUCCESS;
    mThreadRunning = false;
    mBusy = false;
}

void HTTPTransfer::ReceiveResponse(plat::TcpSocket& socket)
{
    HTTPResponseParser parser;
    HTTPResponseParser::State state = HTTPResponseParser::State::NeedMore;
    std::string body;
    while (!mDone && state == HTTPResponseParser::State::NeedMore) {
        if (!WaitForSocket(socket, true, false) || mDone)
            return;
        char piece[256];
        const long n = socket.Receive(piece, sizeof piece);
        if (n == plat::TcpSocket::kNothingYet)
            continue;
        if (n < 1) {
            state = parser.Close();
            break;
        }
        body.clear();
        state = parser.Feed(piece, static_cast<size_t>(n), body);
        mContentLength = parser.ContentLength();
        AppendContent(body.data(), body.size());
    }
    // Success is not stored here: RunTransfer does it after the last AppendContent, so an owner
    // that sees it finds the whole body.
    if (!mDone && state == HTTPResponseParser::State::Failed)
        Finish(parser.Result());
}

void HTTPTransfer::SyncWithDemo()
{
    CrashHost* const app = GetCrashHost();
    if (app == nullptr)
        return;
    if (app->IsPlayingDemo()) {
        int result = 0;
        std::string content;
        if (app->ReadDemoHTTPResult(mTransferId, result, content)) {
            {
                const std::lock_guard<std::mutex> lock(mContentLock);
                mContent = content;
            }
            mResult = result;
            mLastDemoResult = result;
        }
    } else if (app->IsRecordingDemo()) {
        const int result = mResult.load();
        // Only changes are written, and only when the owner polls, so a result that comes and goes
        // between two polls is not recorded. The body is left out while the transfer is in
        // progress, as it may still grow.
        if (result != mLastDemoResult) {
            app->WriteDemoHTTPResult(mTransferId, result,
                                     result == HTTP_RESULT_IN_PROGRESS ? std::string() : GetContent());
            mLastDemoResult = result;
        }
    }
}

HTTPTransfer& GlobalHTTPTransfer()
{
    static HTTPTransfer transfer;
    return transfer;
}

}  // namespace Quor
