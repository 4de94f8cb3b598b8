#include "core/logging/log_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace orvane;
using namespace std::chrono;

namespace {

// Runs the body with a fixed local zone (UTC+8, no tz database needed).
class FixedZone {
public:
    FixedZone()
    {
        if (const char *tz = std::getenv("TZ")) {
            m_had = true;
            m_previous = tz;
        }
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    ~FixedZone()
    {
        if (m_had)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_previous;
};

system_clock::time_point at(long long seconds, long long micros = 0)
{
    return system_clock::time_point(std::chrono::seconds(seconds) + microseconds(micros));
}

} // namespace

TEST(LogRecordTest, TimestampIsLocalWithMicrosecondsOnlyWhenPresent)
{
    FixedZone zone;
    const struct {
        long long seconds;
        long long micros;
        const char *expected;
    } cases[] = {
        {1'790'000'000, 0, "2026-09-21T22:13:20.000"},          {1'790'000'000, 42'000, "2026-09-21T22:13:20.042"},
        {1'790'000'000, 42'017, "2026-09-21T22:13:20.042017"},  {1'790'000'000, 1'000, "2026-09-21T22:13:20.001"},
        {1'790'000'059, 999'999, "2026-09-21T22:14:19.999999"}, {0, 5, "1970-01-01T08:00:00.000005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatLogTimestamp(at(c.seconds, c.micros)).toStdString(), c.expected);
}

TEST(LogRecordTest, LineLayoutWithOptionalParts)
{
    FixedZone zone;
    const auto t = at(1'790'000'000, 42'000);
    const QString ts = QStringLiteral("2026-09-21T22:13:20.042");
    const struct {
        LogRecord record;
        QString expected;
    } cases[] = {
        {{t, LogLevel::info, "会话已恢复", {}, {}, {}}, ts + " [INFO ] 会话已恢复\n"},
        {{t, LogLevel::debug, "GET /me", {}, {}, QString("req-1")}, ts + " [DEBUG] requestId=req-1 GET /me\n"},
        {{t, LogLevel::warn, "刷新失败", QString("ApiException(NETWORK_TIMEOUT)"), QString("#0 refresh\n#1 main\n"),
          QString("r2")},
         ts + " [WARN ] requestId=r2 刷新失败\n  error: ApiException(NETWORK_TIMEOUT)\n  stack: #0 refresh\n#1 main\n"},
        {{t, LogLevel::error, "写入失败", QString("disk full"), {}, {}},
         ts + " [ERROR] 写入失败\n  error: disk full\n"},
        {{t, LogLevel::warn, "多行\n消息", {}, QString("#0 only"), {}}, ts + " [WARN ] 多行\n消息\n  stack: #0 only\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatLogRecord(c.record).toStdString(), c.expected.toStdString());
}
