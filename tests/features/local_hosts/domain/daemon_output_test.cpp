/*
 * Pins how one line of daemon output becomes a message and how a few texts and delays follow from
 * plain values. readDaemonLine() returns a variant whose alternative says whether the line was
 * ignored, kept raw or read. Lists in a host state are optional: a missing one and an empty one
 * mean different things. The remaining tests compare plain inputs with their results.
 */
#include "features/local_hosts/domain/daemon_output.h"

#include <gtest/gtest.h>

using namespace orvane::localhosts;

TEST(DaemonOutputLines, EachLineIsOneMessage)
{
    // Ignored: blanks, JSON that is not an object, other types, a log without text.
    for (const char *line : {"", "   ", "[1,2]", "\"text\"", "{\"type\":\"other\"}", "{\"type\":\"log\",\"message\":3}",
                             "{\"message\":\"no type\"}"})
        EXPECT_TRUE(std::holds_alternative<DaemonIgnored>(readDaemonLine(QString::fromUtf8(line)))) << line;

    // Kept as they stand: text, and a host_state whose element fails its reader.
    for (const char *line : {"plain words {", R"({"type":"host_state","runningBots":[{"status":"running"}]})",
                             R"({"type":"host_state","engines":[{"engine":"qxr","installed":"yes"}]})"}) {
        // One bad element, such as a bot that has only a status or "installed" given as text,
        // turns the whole line into a raw line.
        const DaemonMessage m = readDaemonLine(QString::fromUtf8(line));
        ASSERT_TRUE(std::holds_alternative<DaemonRawLine>(m)) << line;
        EXPECT_EQ(std::get<DaemonRawLine>(m).text, QString::fromUtf8(line));
    }

    const DaemonMessage log = readDaemonLine(QStringLiteral(R"({"type":"log","message":"已连接"})"));
    ASSERT_TRUE(std::holds_alternative<DaemonLog>(log));
    EXPECT_EQ(std::get<DaemonLog>(log).message, QStringLiteral("已连接"));
}

TEST(DaemonOutputLines, HostStateGivesOnlyTheListsItHolds)
{
    const DaemonMessage m = readDaemonLine(QStringLiteral(
        R"({"type":"host_state","connected":"true","engines":[{"engine":"codex","installed":true},5,null],)"
        R"("workspaces":{"path":"/x"},"runningBots":[]})"));
    ASSERT_TRUE(std::holds_alternative<DaemonHostState>(m));
    const auto &s = std::get<DaemonHostState>(m);
    EXPECT_FALSE(s.connected) << "only exactly true connects";
    ASSERT_TRUE(s.engines.has_value());
    // Of the three elements, 5 and null are left out, and they do not spoil the line as a bad
    // object does.
    ASSERT_EQ(s.engines->size(), 1) << "elements that are not objects are skipped";
    EXPECT_EQ(s.engines->first().engine, QStringLiteral("codex"));
    EXPECT_FALSE(s.workspaces.has_value()) << "not an array: the previous list stays";
    // An empty array is a list with no bots, unlike a missing one, which leaves the optional
    // unset.
    ASSERT_TRUE(s.runningBots.has_value());
    EXPECT_TRUE(s.runningBots->isEmpty());

    const auto up =
        std::get<DaemonHostState>(readDaemonLine(QStringLiteral(R"({"type":"host_state","connected":true})")));
    EXPECT_TRUE(up.connected);
    EXPECT_FALSE(up.engines || up.workspaces || up.runningBots);
}

TEST(DaemonOutputExit, TheLastTwoWordsBeforeTheExit)
{
    // Lines that begin with "-----" are passed over and the last two others are joined, so "x",
    // "y" and "z" drop out of the first case. With none left, the message points to the log
    // instead.
    const struct {
        int code;
        QStringList recent;
        QString message;
    } cases[] = {
        {1, {"x", "y", "z", "-----", "A", "B"}, "本机引擎异常退出（code=1）：A · B"},
        {2, {"A", "----- trace", "-----"}, "本机引擎异常退出（code=2）：A"},
        {137, {"-----"}, "本机引擎异常退出（code=137），请展开下方运行日志查看详情或点击重启。"},
        {3, {}, "本机引擎异常退出（code=3），请展开下方运行日志查看详情或点击重启。"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(abnormalExitMessage(c.code, c.recent), c.message) << c.code;
}

TEST(DaemonOutputRetry, FiveTenTwentyThenThirty)
{
    // The delay doubles from 5 s for k = 0; k = 3 would give 40 s and is held at 30 s.
    const qint64 expected[] = {5000, 10000, 20000, 30000, 30000, 30000};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(startupRetryDelayMs(k), expected[k]) << k;
}

TEST(DaemonOutputMask, EveryOccurrenceOfTheSecret)
{
    EXPECT_EQ(maskSecret(QStringLiteral("token=lh_s3 again lh_s3."), QStringLiteral("lh_s3")),
              QStringLiteral("token=****** again ******."));
    // An empty secret masks nothing, though an empty search text matches at every position in a
    // plain replace.
    EXPECT_EQ(maskSecret(QStringLiteral("nothing"), QString()), QStringLiteral("nothing"));
}
