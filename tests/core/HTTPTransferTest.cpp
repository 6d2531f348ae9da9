/*
 * Drives HTTP transfers against loopback servers that send a fixed answer and then either hang up
 * or hold the connection open. Most tests send a request, wait until the transfer is done and
 * compare its result and content. Others abort, reset or destroy a transfer while its server stays
 * silent, to check that the worker ends and cannot disturb a later request. The last two install
 * crash host hooks and check that results are played back from, or recorded to, a demo under the
 * transfer's id.
 */
#include "framework/core/HTTPTransfer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>

#include "framework/core/CrashHost.h"
#include "framework/core/HTTPResponseParser.h"
#include "LoopbackServer.h"
#include "NullCrashHost.h"

using Quor::HTTPTransfer;

namespace {

// The parameterized test expects the server to receive exactly this text, so the transfer must
// send it without adding or changing headers.
const char kRequest[] = "GET / HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";

// Threads of this process, as the kernel lists them.
size_t ThreadCount()
{
    size_t count = 0;
    // The directory holds one entry per thread, named by its numeric id; skipping names that begin
    // with a dot leaves out "." and "..". If it cannot be opened the count stays 0.
    if (DIR* const tasks = ::opendir("/proc/self/task")) {
        while (const dirent* const entry = ::readdir(tasks))
            count += entry->d_name[0] != '.';
        ::closedir(tasks);
    }
    return count;
}

struct ServerCase {
    // Becomes the last part of the test's name, so it has to be unique and made of characters that
    // GoogleTest allows there, which excludes spaces.
    const char* name;
    std::string answer;
    // With Hold the transfer must recognise the end, or the error, from the bytes alone; with
    // HangUp the closed connection is what ends it.
    LoopbackServer::Then then;
    int result;
    std::string content;
};

class TransferAgainstServer : public testing::TestWithParam<ServerCase> {};

TEST_P(TransferAgainstServer, EndsWithResultAndContent)
{
    const ServerCase& c = GetParam();
    LoopbackServer server(c.answer, c.then);
    HTTPTransfer transfer;
    transfer.SendRequest(server.Url(), kRequest);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), c.result);
    EXPECT_EQ(transfer.GetContent(), c.content);
    EXPECT_EQ(server.Request(), kRequest);
    // Only meaningful for Hold: after HangUp the server is the side that closes first.
    if (c.then == LoopbackServer::Then::Hold) {
        EXPECT_TRUE(server.ClientClosedFirst()) << "the transfer waited for the server to close";
    }
}

// Hex 12c is 300, so the four chunks of 'a' to 'd' carry a body of 1200 bytes, which has to come
// out without the size lines and line ends between them.
const std::string kBigChunked = [] {
    std::string s = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 4; ++i)
        s += "12c\r\n" + std::string(300, static_cast<char>('a' + i)) + "\r\n";
    return s + "0\r\n\r\n";
}();
const std::string kBigChunkedBody =
    std::string(300, 'a') + std::string(300, 'b') + std::string(300, 'c') + std::string(300, 'd');

// A close before any status line gives 4, but a close after a 200 status line and before the end
// of the response gives 6, and the body bytes received so far stay readable. An oversized chunk is
// refused at its size line, so the "abc" behind it never reaches the content.
INSTANTIATE_TEST_SUITE_P(
    Responses, TransferAgainstServer,
    testing::Values(
        ServerCase{"LengthEndsWithoutClose", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA",
                   LoopbackServer::Then::Hold, 0, "hello"},
        ServerCase{"Chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n3\r\nefg\r\n0\r\n\r\n",
                   LoopbackServer::Then::Hold, 0, "abcdefg"},
        ServerCase{"ChunksAcrossReads", kBigChunked, LoopbackServer::Then::Hold, 0, kBigChunkedBody},
        ServerCase{"UntilClose", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nplain body", LoopbackServer::Then::HangUp, 0,
                   "plain body"},
        ServerCase{"NotFound", "HTTP/1.1 404 Not Found\r\n\r\n", LoopbackServer::Then::Hold, 3, ""},
        ServerCase{"OtherStatus", "HTTP/1.1 500 Oops\r\n\r\n", LoopbackServer::Then::Hold, 4, ""},
        ServerCase{"HangUpBeforeStatus", "", LoopbackServer::Then::HangUp, 4, ""},
        ServerCase{"HangUpInHeaders", "HTTP/1.1 200 OK\r\nContent-Le", LoopbackServer::Then::HangUp, 6, ""},
        ServerCase{"HangUpInBody", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", LoopbackServer::Then::HangUp, 6,
                   "abc"},
        ServerCase{"HangUpInChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\nabc",
                   LoopbackServer::Then::HangUp, 6, "abc"},
        ServerCase{"HugeChunkSize", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n80000000\r\nabc",
                   LoopbackServer::Then::Hold, 4, ""}),
    [](const testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

TEST(HTTPTransfer, UnsizedBodyBeyondCapFails)
{
    // One byte more than the cap, with neither a length nor chunks to mark the end. The server
    // holds the connection, so it is the cap and not a close that has to end the transfer.
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(Quor::HTTPResponseParser::kMaxUnsizedBody + 1, 'x'),
                          LoopbackServer::Then::Hold);
    HTTPTransfer transfer;
    transfer.SendRequest(server.Url(), kRequest);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_OTHER_STATUS);
}

TEST(HTTPTransfer, ResolvesHostNames)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", LoopbackServer::Then::Hold);
    HTTPTransfer transfer;
    // Uses a name instead of a numeric address, so the transfer has to resolve it before it can
    // connect.
    transfer.SendRequest("http://localhost:" + std::to_string(server.Port()) + "/x", kRequest);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_SUCCESS);
    EXPECT_EQ(transfer.GetContent(), "ok");
}

TEST(HTTPTransfer, RefusedConnectionFails)
{
    // A bound socket that does not listen refuses connections and keeps the port taken.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which makes bind pick a free one; getsockname then writes the chosen
    // port back into this struct.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof at;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
    HTTPTransfer transfer;
    // The port is stored in network byte order and must be converted before it goes into the URL
    // as decimal text.
    transfer.SendRequest("127.0.0.1:" + std::to_string(ntohs(at.sin_port)), kRequest);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_CONNECT_FAILED);
    ::close(fd);
}

TEST(HTTPTransfer, EmptyHostIsNotFound)
{
    HTTPTransfer transfer;
    // The URL has a port but nothing before the colon; this must be reported as an unknown host,
    // not as a failed connection.
    transfer.SendRequest("http://:8080/", kRequest);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_HOST_NOT_FOUND);
}

TEST(HTTPTransfer, AbortWhileServerIsSilent)
{
    LoopbackServer server("", LoopbackServer::Then::Hold);
    HTTPTransfer transfer;
    transfer.SendRequest(server.Url(), kRequest);
    // No race with the worker here: the server sends nothing, so the transfer cannot have finished
    // yet.
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_IN_PROGRESS);
    // Must come before the wait, because the silent server gives the transfer no answer to finish
    // with.
    transfer.Abort();
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_ABORTED);
}

TEST(HTTPTransfer, NewRequestIsNotFinishedByTheOldWorker)
{
    LoopbackServer silent("", LoopbackServer::Then::Hold);
    LoopbackServer answering("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nnew", LoopbackServer::Then::Hold);
    HTTPTransfer transfer;
    transfer.SendRequest(silent.Url(), kRequest);
    const int firstId = transfer.GetTransferId();
    // Called while the first request is still unanswered. The object must read as idle at once and
    // carry a different id, and the end of the first worker must not show up in the second
    // request's result or content.
    transfer.Reset();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_IDLE);
    EXPECT_NE(transfer.GetTransferId(), firstId);
    transfer.SendRequest(answering.Url(), kRequest);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_SUCCESS);
    EXPECT_EQ(transfer.GetContent(), "new");
}

TEST(HTTPTransfer, DestructorEndsARunningWorker)
{
    // Counted relative to the threads running while the transfer waits: a sanitizer runtime may
    // start a thread of its own in between.
    const size_t threadsBefore = ThreadCount();
    // Declared outside the inner block so that it outlives the transfer and can still report who
    // closed first.
    LoopbackServer silent("", LoopbackServer::Then::Hold);
    size_t threadsDuring = 0;
    {
        HTTPTransfer transfer;
        transfer.SendRequest(silent.Url(), kRequest);
        // The worker is now blocked waiting for an answer that never comes.
        ASSERT_TRUE(silent.WaitForRequestHead());
        // Taken only after the request head has arrived, which proves that the worker is running
        // and counted.
        threadsDuring = ThreadCount();
        EXPECT_GE(threadsDuring, threadsBefore + 2);  // the server's and the worker
    }
    // The worker ended with the object and closed its connection (the server saw the client
    // close first, not its own wait running out); with the server done no thread is left.
    EXPECT_TRUE(silent.ClientClosedFirst());
    EXPECT_EQ(silent.Request(), kRequest);
    // If 3 threads ran during the wait, exactly 1 may be left now.
    EXPECT_EQ(ThreadCount(), threadsDuring - 2);
}

TEST(HTTPTransfer, SplitsUrls)
{
    struct Case {
        const char* url;
        const char* protocol;
        const char* host;
        uint16_t port;
        const char* path;
    };
    // A missing protocol gives an empty string, a missing path gives "/", and the http URL without
    // a port gets 80. A port that is out of range or not a number becomes 0: 99999 must not wrap
    // to 34463 in 16 bits, and "8o" must not be read as 8.
    const Case cases[] = {
        {"reports.example:8080", "", "reports.example", 8080, "/"},
        {"http://reports.example/a/b?c", "http", "reports.example", 80, "/a/b?c"},
        {"https://h:81", "https", "h", 81, "/"},
        {"h:99999/x", "", "h", 0, "/x"},
        {"h:8o/x", "", "h", 0, "/x"},
    };
    for (const Case& c : cases) {
        std::string protocol, host, path;
        // Starts at a value that no case expects, so a port left unset is noticed.
        uint16_t port = 1;
        HTTPTransfer::SplitUrl(c.url, protocol, host, port, path);
        EXPECT_EQ(protocol, c.protocol) << c.url;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

TEST(HTTPTransfer, IdleUntilRequested)
{
    HTTPTransfer transfer;
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_IDLE);
}

// Demo hooks: a scripted stream of recorded results, and a log of results written.
class DemoHooks : public NullCrashHost {
public:
    bool playing = false, recording = false;
    struct Entry {
        int id, result;
        std::string content;
    };
    std::deque<Entry> stream;
    std::vector<Entry> written;

    bool IsRecordingDemo() override { return recording; }
    bool IsPlayingDemo() override { return playing; }
    // Looks only at the front entry. One with another id is left in place and also holds back
    // those behind it; on a match the entry is copied out and removed, so it is delivered once.
    bool ReadDemoHTTPResult(int id, int& result, std::string& content) override
    {
        if (stream.empty() || stream.front().id != id)
            return false;
        result = stream.front().result;
        content = stream.front().content;
        stream.pop_front();
        return true;
    }
    void WriteDemoHTTPResult(int id, int result, const std::string& content) override
    {
        written.push_back({id, result, content});
    }
};

// Installs the hooks for the length of a scope without owning them. Declare it after the hooks and
// before the transfer: destruction runs in reverse, so the transfer goes first, then the
// registration, then the hooks. The destructor sets null and does not restore an earlier host.
struct HooksInstalled {
    explicit HooksInstalled(Quor::CrashHost* hooks) { Quor::SetCrashHost(hooks); }
    ~HooksInstalled() { Quor::SetCrashHost(nullptr); }
};

TEST(HTTPTransfer, PlaybackTakesTheRecordedResultWithoutConnecting)
{
    DemoHooks hooks;
    hooks.playing = true;
    const HooksInstalled installed(&hooks);
    HTTPTransfer transfer;
    // No server exists on this address; playback must never try it.
    transfer.SendRequest("127.0.0.1:1", kRequest);
    // The stream is still empty, so playback has to go on waiting instead of failing.
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_IN_PROGRESS);
    hooks.stream.push_back({transfer.GetTransferId() + 1000, 3, ""});
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_IN_PROGRESS) << "an entry of another transfer was taken";
    // Turns the same entry into a match by changing its id, which works only because the foreign
    // entry was not removed from the queue.
    hooks.stream.front().id = transfer.GetTransferId();
    hooks.stream.front().result = 0;
    hooks.stream.front().content = "recorded";
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_SUCCESS);
    EXPECT_EQ(transfer.GetContent(), "recorded");
}

TEST(HTTPTransfer, RecordingWritesEachChangedResult)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody", LoopbackServer::Then::Hold);
    DemoHooks hooks;
    hooks.recording = true;
    const HooksInstalled installed(&hooks);
    HTTPTransfer transfer;
    transfer.SendRequest(server.Url(), kRequest);
    transfer.WaitUntilDone();
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_SUCCESS);
    // Whether the in-progress state was seen depends on timing; the final result is always
    // written once, with its content.
    ASSERT_FALSE(hooks.written.empty());
    EXPECT_EQ(hooks.written.back().result, Quor::HTTP_RESULT_SUCCESS);
    EXPECT_EQ(hooks.written.back().content, "body");
    EXPECT_EQ(hooks.written.back().id, transfer.GetTransferId());
    // Neighbouring entries must differ. If only the final result was written, there is no pair to
    // compare and the loop does nothing.
    for (size_t i = 1; i < hooks.written.size(); ++i)
        EXPECT_NE(hooks.written[i].result, hooks.written[i - 1].result);
    EXPECT_EQ(transfer.GetResult(), Quor::HTTP_RESULT_SUCCESS);
    EXPECT_EQ(hooks.written.back().result, Quor::HTTP_RESULT_SUCCESS) << "an unchanged result was written again";
}

}  // namespace
