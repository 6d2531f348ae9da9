// Reads an HTTP/1.x response as it arrives: status line, headers, and a body with a
// Content-Length, chunked, or running until the server closes. Kept apart from the socket so
// every byte sequence a server can send is easy to exercise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quor {

class HTTPResponseParser {
public:
    enum class State { NeedMore, Complete, Failed };

    // Bodies without a length, and single chunks, larger than this fail the response.
    static constexpr size_t kMaxUnsizedBody = 1 << 20;
    static constexpr uint64_t kMaxChunk = 1 << 20;

    // Takes the next bytes from the connection; body bytes are appended to body.
    State Feed(const char* data, size_t size, std::string& body);
    // The connection ended: the final state, with Result() saying why.
    State Close();

    // The transfer result code once Complete (0) or Failed (3, 4 or 6).
    int Result() const { return mResult; }
    // The Content-Length header's value, 0 when there was none.
    int ContentLength() const { return mContentLength; }

private:
    State Fail(int code);
    State ParseHeaders();
    State ParseBody(std::string& body);

    std::string mPending;  // received and not yet used
    size_t mPos = 0;
    State mState = State::NeedMore;
    int mResult = 0;
    bool mGotStatus = false, mHeadersDone = false, mChunked = false;
    int mContentLength = 0;
    size_t mBodySize = 0;
    uint64_t mChunkLeft = 0;
    bool mChunkOpen = false, mChunkTrailer = false;
};

}  // namespace Quor
