/*
 * Runs raw HTTP responses through the parser and checks the final state, the result code and the
 * collected body. Each table entry gets a fresh parser twice, fed once in a single call and once
 * byte by byte, so a parser that relies on where its input is split fails one of the two runs. A
 * second test feeds a header line that never ends and expects failure.
 */
#include "framework/core/HTTPResponseParser.h"

#include <gtest/gtest.h>

using Quor::HTTPResponseParser;
using State = HTTPResponseParser::State;

namespace {

struct ParseCase {
    const char* name;
    std::string bytes;
    bool closeAfter;  // the server hangs up after the bytes
    State state;
    int result;
    // Checked for failed cases too: a body cut short keeps what arrived, such as "abc" out of 9
    // announced bytes, while a 404 leaves it empty although "abc" follows its headers.
    std::string body;
};

// Feeds the bytes whole and then one at a time: where the pieces fall must not matter.
TEST(HTTPResponseParser, ResultsDoNotDependOnHowBytesArrive)
{
    // A chunked body is complete once the line with size 0 has ended; the gzip entry stops there,
    // without a further blank line or a close. Hex 80000000 is 2147483648, one more than a 32-bit
    // int can hold.
    const ParseCase cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloXX", false, State::Complete, 0, "hello"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n3 \r\nefg\r\n0\r\n\r\n", false,
         State::Complete, 0, "abcdefg"},
        {"any other encoding is chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n2\r\nab\r\n0\r\n", false,
         State::Complete, 0, "ab"},
        {"identity is not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\n2\r\nab", true,
         State::Complete, 0, "2\r\nab"},
        {"non-hex chunk size ends the body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\n",
         false, State::Complete, 0, "ab"},
        {"chunk size that would be negative as int",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n80000000\r\n", false, State::Failed, 4, ""},
        {"chunk size beyond 64 bits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1ffffffffffffffffffff\r\n",
         false, State::Failed, 4, ""},
        {"until close", "HTTP/1.0 200 OK\r\n\r\nbody", true, State::Complete, 0, "body"},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc", false, State::Failed, 3, ""},
        {"500", "HTTP/1.1 500 Server Error\r\n", false, State::Failed, 4, ""},
        {"short status line", "HTTP/1.1 20\r\n", false, State::Failed, 4, ""},
        {"no status line", "hello\r\n\r\nbody", true, State::Failed, 4, "body"},
        {"nothing at all", "", true, State::Failed, 4, ""},
        {"cut in headers", "HTTP/1.1 200 OK\r\nContent-Len", true, State::Failed, 6, ""},
        {"cut in sized body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", true, State::Failed, 6, "abc"},
        {"cut in chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true, State::Failed, 6, "ab"},
        {"bad length reads until close", "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\nxy", true, State::Complete, 0,
         "xy"},
        {"header names are case-sensitive", "HTTP/1.1 200 OK\r\ncontent-length: 1\r\n\r\nxy", true, State::Complete, 0,
         "xy"},
    };
    for (const ParseCase& c : cases) {
        for (const bool byteByByte : {false, true}) {
            HTTPResponseParser parser;
            std::string body;
            State state = State::NeedMore;
            if (byteByByte) {
                // Stops at the first final state, so the "XX" after "hello" is never fed here,
                // whereas the single call below passes it in and must still leave it out of the
                // body.
                for (size_t i = 0; i < c.bytes.size() && state == State::NeedMore; ++i)
                    state = parser.Feed(&c.bytes[i], 1, body);
            } else {
                state = parser.Feed(c.bytes.data(), c.bytes.size(), body);
            }
            if (c.closeAfter)
                state = parser.Close();
            EXPECT_EQ(state, c.state) << c.name << (byteByByte ? " (byte by byte)" : "");
            EXPECT_EQ(parser.Result(), c.result) << c.name;
            EXPECT_EQ(body, c.body) << c.name;
        }
    }
}

TEST(HTTPResponseParser, EndlessHeaderLineIsCut)
{
    HTTPResponseParser parser;
    std::string body;
    const std::string piece(64 * 1024, 'h');
    State state = State::NeedMore;
    // At most 40 pieces of 64 KiB, 2.5 MiB in total, so the test ends even if the parser never
    // gives up.
    for (int i = 0; i < 40 && state == State::NeedMore; ++i)
        state = parser.Feed(piece.data(), piece.size(), body);
    EXPECT_EQ(state, State::Failed);
    EXPECT_EQ(parser.Result(), 4);
}

}  // namespace
