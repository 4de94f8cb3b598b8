/*
 * Checks that a byte stream cut into reads of different sizes comes out as the same text lines.
 * The helpers feed a stream in slices of one size and gather the texts from feed() and then from
 * finish(), which hands over an unterminated last line. The other tests keep one splitter across
 * calls, because the result of a read depends on the bytes before it.
 */
#include "features/local_hosts/domain/daemon_line_splitter.h"

#include <gtest/gtest.h>

using namespace orvane::localhosts;

namespace {

QStringList texts(const QList<DaemonLineSplitter::Line> &lines)
{
    QStringList out;
    for (const auto &line : lines)
        out.append(line.text);
    return out;
}

QStringList splitInReadsOf(const QByteArray &stream, qsizetype size)
{
    DaemonLineSplitter splitter;
    QStringList out;
    // The last slice is shortened to what remains, and size must be above zero or the loop would
    // not end.
    for (qsizetype at = 0; at < stream.size(); at += size)
        out += texts(splitter.feed(QByteArrayView(stream).sliced(at, std::min(size, stream.size() - at))));
    out += texts(splitter.finish());
    return out;
}

} // namespace

TEST(DaemonLineSplitter, AnyCutOfTheStreamGivesTheSameLines)
{
    // In "fourth\r\r\n" the first "\r" ends the line and "\r\n" ends an empty one. The last text
    // has no ending, so it comes from finish().
    const QByteArray stream = QByteArrayLiteral("{\"type\":\"log\",\"message\":\"引擎 ✓\"}\r\n"
                                                "second\rthird\n\nfourth\r\r\nlast without end");
    const QStringList expected{QStringLiteral("{\"type\":\"log\",\"message\":\"引擎 ✓\"}"),
                               "second",
                               "third",
                               "",
                               "fourth",
                               "",
                               "last without end"};
    EXPECT_EQ(splitInReadsOf(stream, stream.size()), expected);
    // Every read size, so that "\r\n" and each multi-byte character fall across reads somewhere.
    for (qsizetype size = 1; size < 12; ++size)
        EXPECT_EQ(splitInReadsOf(stream, size), expected) << "reads of " << size;
}

TEST(DaemonLineSplitter, ACarriageReturnAtTheEndOfAReadEndsTheLineAtOnce)
{
    DaemonLineSplitter splitter;
    EXPECT_EQ(texts(splitter.feed("a\r")), QStringList{"a"});
    // The "\n" completes the "\r" of the read before, so it adds no empty line.
    EXPECT_EQ(texts(splitter.feed("\nb\n")), QStringList{"b"});
    EXPECT_EQ(texts(splitter.feed("\r")), QStringList{""});
    EXPECT_EQ(texts(splitter.feed("c")), QStringList{});
    EXPECT_EQ(texts(splitter.finish()), QStringList{"c"});
    EXPECT_TRUE(splitter.finish().isEmpty());
}

TEST(DaemonLineSplitter, ALineIsKeptToItsFirstMebibyteAndTheNextStaysWhole)
{
    DaemonLineSplitter splitter;
    const QByteArray chunk(64 * 1024, 'x');
    QList<DaemonLineSplitter::Line> lines;
    for (int i = 0; i < 80; ++i) // 5 MiB without an end
        lines += splitter.feed(chunk);
    EXPECT_TRUE(lines.isEmpty());
    // "tail" falls past the limit and is dropped, but its "\n" still ends the long line.
    lines += splitter.feed("tail\nnext\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].truncated);
    EXPECT_EQ(lines[0].text.size(), DaemonLineSplitter::maxLineBytes);
    EXPECT_EQ(lines[1], (DaemonLineSplitter::Line{"next", false}));

    // A character cut at the limit decodes as one replacement character, not as garbage.
    DaemonLineSplitter cut;
    // One byte of room is left, and "汉" takes three in UTF-8.
    QByteArray almost(DaemonLineSplitter::maxLineBytes - 1, 'y');
    const auto ended = cut.feed(almost + QByteArray("汉\n"));
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended[0].truncated);
    EXPECT_TRUE(ended[0].text.endsWith(QChar(0xFFFD)));
}
