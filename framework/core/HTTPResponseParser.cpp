#include "framework/core/HTTPResponseParser.h"

#include <cctype>

#include "framework/core/TextUtils.h"
#include "platform/TextCodec.h"

namespace Quor {

namespace {

// A number of the given base without sign. Returns false when the text is empty or holds any
// other character; a value above limit is reported as limit + 1 (it never wraps).
bool ParseDigits(const std::string& text, int base, uint64_t limit, uint64_t& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (const char c : text) {
        const int digit = plat::HexDigitValue(c);
        if (digit < 0 || digit >= base)
            return false;
        if (value <= limit)
            value = value * base + digit;
    }
    if (value > limit)
        value = limit + 1;
    return true;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

HTTPResponseParser::State HTTPResponseParser::Fail(int code)
{
    mResult = code;
    mState = State::Failed;
    return mState;
}

HTTPResponseParser::State HTTPResponseParser::Feed(const char* data, size_t size, std::string& body)
{
    if (mState != State::NeedMore)
        return mState;
    mPending.erase(0, mPos);
    mPos = 0;
    mPending.append(data, size);
    if (!mHeadersDone && ParseHeaders() != State::NeedMore)
        return mState;
    if (mHeadersDone)
        ParseBody(body);
    // A header or chunk-size line that never ends must not grow without bound.
    if (mState == State::NeedMore && mPending.size() - mPos > kMaxUnsizedBody)
        return Fail(4);
    return mState;
}

HTTPResponseParser::State HTTPResponseParser::ParseHeaders()
{
    while (!mHeadersDone) {
        const size_t eol = mPending.find("\r\n", mPos);
        if (eol == std::string::npos)
            return State::NeedMore;
        const std::string line = mPending.substr(mPos, eol - mPos);
        mPos = eol + 2;
        if (StartsWith(line, "HTTP/1.")) {
            mGotStatus = true;
            if (line.size() < 12)
                return Fail(4);
            const std::string status = line.substr(9, 3);
            if (status == "404")
                return Fail(3);
            if (status != "200")
                return Fail(4);
        } else if (line == "Transfer-Encoding: chunked" ||
                   (StartsWith(line, "Transfer-Encoding: ") && line.substr(19) != "identity")) {
            mChunked = true;
        } else if (StartsWith(line, "Content-Length: ")) {
            uint64_t length = 0;
            // A value that is no number counts as no length.
            mContentLength = ParseDigits(line.substr(16), 10, INT32_MAX, length) && length <= INT32_MAX
                                 ? static_cast<int>(length)
                                 : 0;
        } else if (line.empty()) {
            mHeadersDone = true;
        }
    }
    return State::NeedMore;
}

HTTPResponseParser::State HTTPResponseParser::ParseBody(std::string& body)
{
    for (;;) {
        const size_t available = mPending.size() - mPos;
        if (!mChunked && mContentLength > 0) {
            const size_t wanted = static_cast<size_t>(mContentLength) - mBodySize;
            const size_t take = available < wanted ? available : wanted;
            body.append(mPending, mPos, take);
            mPos += take;
            mBodySize += take;
            if (mBodySize == static_cast<size_t>(mContentLength)) {
                mState = State::Complete;
                return mState;
            }
            return State::NeedMore;
        }
        if (!mChunked) {
            if (mBodySize + available > kMaxUnsizedBody)
                return Fail(4);
            body.append(mPending, mPos, available);
            mPos += available;
            mBodySize += available;
            return State::NeedMore;  // until the server closes
        }
        if (mChunkTrailer) {
            if (available < 2)
                return State::NeedMore;
            mPos += 2;
            mChunkTrailer = false;
        } else if (!mChunkOpen) {
            const size_t eol = mPending.find("\r\n", mPos);
            if (eol == std::string::npos)
                return State::NeedMore;
            uint64_t size = 0;
            if (!ParseDigits(TrimWhitespace(mPending.substr(mPos, eol - mPos)), 16, kMaxChunk, size) || size == 0) {
                // The last chunk, or a line that is no size, ends the body.
                mState = State::Complete;
                return mState;
            }
            if (size > kMaxChunk)
                return Fail(4);
            mChunkLeft = size;
            mChunkOpen = true;
            mPos = eol + 2;
        } else {
            if (available == 0)
                return State::NeedMore;
            const size_t take = available < mChunkLeft ? available : static_cast<size_t>(mChunkLeft);
            body.append(mPending, mPos, take);
            mPos += take;
            mChunkLeft -= take;
            if (mChunkLeft == 0) {
                mChunkOpen = false;
                mChunkTrailer = true;
            }
        }
    }
}

HTTPResponseParser::State HTTPResponseParser::Close()
{
    if (mState != State::NeedMore)
        return mState;
    // Without a status line there was no HTTP answer at all; a response cut off in its headers
    // or before the announced body ends is a broken transfer, not a success.
    if (!mGotStatus)
        return Fail(4);
    if (!mHeadersDone || mChunked || mContentLength > 0)
        return Fail(6);
    mState = State::Complete;
    return mState;
}

}  // namespace Quor
