#pragma once

#include "core/config/app_config.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/realtime_session.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include <boost/json.hpp>

namespace orvane::test {

// The session as the realtime service sees it, answered at once.
class FakeRealtimeSession final : public RealtimeSession {
public:
    std::optional<QString> token;        // what ensureFreshAccessToken gives
    std::optional<QString> currentToken; // what currentAccessToken gives
    std::optional<QString> failWithCode; // ensureFreshAccessToken throws ApiException with this code
    int tokenRequests = 0;
    int profileRefreshes = 0;

    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds margin) override
    {
        ++tokenRequests;
        lastMargin = margin;
        if (failWithCode)
            throw ApiException(*failWithCode, QStringLiteral("refresh failed"), 401);
        // A copy: GCC 12 moves from a data member named in co_return.
        std::optional<QString> copy = token;
        co_return copy;
    }
    std::optional<QString> currentAccessToken() const override { return currentToken; }
    void refreshProfile() override { ++profileRefreshes; }

    std::chrono::seconds lastMargin{0};
};

// Records everything a stream publishes.
template <typename T> struct Recorder {
    explicit Recorder(EventStream<T> &stream)
        : subscription(stream.listen([this](const T &v) { values.push_back(v); }, [this] { ended = true; }))
    {}
    std::vector<T> values;
    bool ended = false;
    EventSubscription subscription;
};

inline QStringList labels(const std::vector<RealtimeStatus> &statuses)
{
    QStringList out;
    for (const auto &s : statuses)
        out << s.label();
    return out;
}

inline boost::json::object taskEventFrame(const QString &eventId, qint64 sequence = 1)
{
    return boost::json::object{
        {"kind", "task_event"},
        {"eventId", eventId.toStdString()},
        {"orvaneId", "o-1"},
        {"taskId", "t-1"},
        {"itemId", nullptr},
        {"sequence", sequence},
        {"taskVersion", 3},
        {"type", "TASK_UPDATED"},
        {"occurredAt", "2026-03-07T09:05:00.123456Z"},
        {"actorUserId", "u-2"},
        {"payload", boost::json::object{{"title", "新标题"}}},
    };
}

inline QString frameText(const boost::json::value &frame)
{
    return QString::fromStdString(boost::json::serialize(frame));
}

// Moves the manual clock in steps, letting loopback I/O settle after each, so
// that frames sent on the clock's timers (heartbeats) arrive in order.
inline void advanceSettled(ManualClock &clock, qint64 ms, qint64 step = 5000)
{
    while (ms > 0) {
        const qint64 d = std::min(ms, step);
        clock.advance(d);
        runFor(5);
        ms -= d;
    }
}

// The fake service, the native websocket host on a private channel registry
// and a signed-in account, on a manual clock. Members are declared in the
// order they must be built (and torn down in reverse).
class RealtimeFixture : public TempHomeTest {
protected:
    RealtimeFixture()
    {
        const auto &account = fake.accounts().createAccount(QStringLiteral("rt@example.com"),
                                                            QStringLiteral("right-pass"), QStringLiteral("RT"));
        userId = account.id;
        accessToken = fake.accounts().issueTokens(userId).accessToken;
        session->token = accessToken;
        session->currentToken = accessToken;
    }

    void SetUp() override { ASSERT_TRUE(fake.isRunning()); }

    AppConfig config() const { return AppConfig::parse(fake.baseUrl()); }

    std::unique_ptr<RealtimeService> makeService()
    {
        return std::make_unique<RealtimeService>(config(), session, AppLogger::instance());
    }

    FakeRealtime &realtime() { return fake.realtime(); }
    const FakeRealtimeConnection &connection(int index) { return fake.realtime().connections().at(index); }

    // Waits for the service's status to reach a phase.
    static bool waitForPhase(const RealtimeService &service, RealtimePhase phase, int timeoutMs = 5000)
    {
        return waitUntil([&] { return service.status().phase == phase; }, timeoutMs);
    }

    ManualClock clock;
    ScopedChannelRegistry channels;
    NativeWebSocketHost host{channels.registry};
    FakeService fake;
    std::shared_ptr<FakeRealtimeSession> session = std::make_shared<FakeRealtimeSession>();
    QString userId;
    QString accessToken;
};

} // namespace orvane::test
