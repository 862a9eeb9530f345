/*
 * Checks text::readLine. It returns the stored line's length, or kLineEndOfFile or kLineTooLong,
 * and takes LF or CR LF endings. It reads nothing past the newline, so binary samples after a text
 * header can be read from the same stream.
 */
#include "platform/text/line_reader.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(LineReader, EndingsEmptyLinesAndBinaryTail) {
    std::string data = "first\r\n\nsecond\nData:\n";
    data += std::string("\x01\x00\x0a\x0d", 4); // samples right after the marker line
    std::istringstream in(data, std::ios::binary);
    std::string line;
    // The CR before the LF is dropped, so "first" has length 5.
    EXPECT_EQ(text::readLine(in, line, 255), 5);
    EXPECT_EQ(line, "first");
    // An empty line gives 0, which differs from kLineEndOfFile.
    EXPECT_EQ(text::readLine(in, line, 255), 0);
    EXPECT_EQ(text::readLine(in, line, 255), 6);
    EXPECT_EQ(text::readLine(in, line, 255), 5);
    EXPECT_EQ(line, "Data:");
    char samples[4];
    ASSERT_TRUE(in.read(samples, 4)); // nothing past the marker line was consumed
    EXPECT_EQ(std::string(samples, 4), std::string("\x01\x00\x0a\x0d", 4));
    EXPECT_EQ(text::readLine(in, line, 255), text::kLineEndOfFile);
}

TEST(LineReader, LastLineWithoutNewlineThenEndOfFile) {
    std::istringstream in("a\nlast");
    std::string line;
    EXPECT_EQ(text::readLine(in, line, 10), 1);
    EXPECT_EQ(text::readLine(in, line, 10), 4);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(text::readLine(in, line, 10), text::kLineEndOfFile);
    std::istringstream empty("");
    EXPECT_EQ(text::readLine(empty, line, 10), text::kLineEndOfFile);
}

TEST(LineReader, OverlongLineIsReportedAndSkipped) {
    std::istringstream in("12345\r\n123456\r\n1234567\nnext\n");
    std::string line;
    EXPECT_EQ(text::readLine(in, line, 6), 5);
    EXPECT_EQ(text::readLine(in, line, 6), 6); // exactly at the limit, CR LF ending
    EXPECT_EQ(line, "123456");
    // "1234567" is one character over the limit of 6. It is reported and skipped up to its
    // newline, and the line keeps its earlier contents. The next call then starts at "next".
    EXPECT_EQ(text::readLine(in, line, 6), text::kLineTooLong);
    EXPECT_EQ(line, "123456");
    EXPECT_EQ(text::readLine(in, line, 6), 4);
    EXPECT_EQ(line, "next");
}

} // namespace
