// Per-request cost of the whole service client — ApiClient, ApiTransport,
// NativeUrlSessionClient, the orvane/native_http_probe channel and its
// QNetworkAccessManager — against a raw QNetworkAccessManager GET of the same
// URL, both on loopback against a tiny keep-alive HTTP server in this process.
// The *_ratio benchmark times both in every iteration and reports
// ours / raw as "ratio" (the target is at most 1.2).

#include "core/config/app_config.h"
#include "core/logging/app_logger.h"
#include "core/networking/access_token_provider.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/platform/platform_channels.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace orvane;

namespace {

// Answers every GET on a kept-alive connection with one small JSON envelope.
class TinyServer {
public:
    // The server lives on the same thread as the clients, so it answers only while an event loop
    // runs; rawGet and apiGet provide one while they wait.
    TinyServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // One buffer per connection, shared with the lambda, keeps a partly received
                // request until the next read.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, buffer] {
                    buffer->append(s->readAll());
                    qsizetype end;
                    // A GET has no body, so the blank line ends the request. Two requests in one
                    // read get two responses, and half a header stays in the buffer.
                    while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
                        buffer->remove(0, end + 4);
                        static const QByteArray body =
                            R"({"requestId":"r-1","data":{"id":"t1","title":"整理季度报告","done":false}})";
                        // content-length must be in bytes for the client to find the end of the
                        // body and reuse the connection. size() gives that: the six Chinese
                        // characters of the title count as 18 in UTF-8.
                        s->write(
                            "HTTP/1.1 200 OK\r\ncontent-type: application/json; charset=utf-8\r\ncontent-length: " +
                            QByteArray::number(body.size()) + "\r\nx-request-id: r-1\r\n\r\n" + body);
                    }
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        if (!m_server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0))
            m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const
    {
        return QStringLiteral("http://%1:%2/api/v1")
            .arg(m_server.serverAddress().toString())
            .arg(m_server.serverPort());
    }

private:
    QTcpServer m_server;
};

// Hands out a fixed token without suspending, so no token refresh enters the measured time. It is
// the same token that rawGet puts in its header.
class BenchSession final : public AccessTokenProvider {
public:
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        std::optional<QString> token = QStringLiteral("access-token");
        co_return token;
    }
    QCoro::Task<QString> refreshAccessToken() override
    {
        QString token = QStringLiteral("access-token");
        co_return token;
    }
    std::optional<QString> currentUserId() const override { return QStringLiteral("u1"); }
};

// Members are destroyed in reverse order, so api goes before the network managers, the server and
// the temporary directory.
struct Fixture {
    QTemporaryDir home;
    TinyServer server;
    QNetworkAccessManager raw;
    QNetworkAccessManager rawDefault; // Qt's default proxy handling
    std::unique_ptr<ApiClient> api;
    QUrl url;

    Fixture()
    {
        // Set before the rest of the setup, so that whatever looks up HOME from here on gets the
        // temporary directory.
        qputenv("HOME", home.path().toUtf8());
        // As in the app: a file log at info, so the per-request debug line costs only its level check.
        AppLogger::bootstrap(home.filePath(QStringLiteral("client.log")));
        // The baseline skips proxy handling; rawDefault is left as constructed to show what that
        // handling costs.
        raw.setProxy(QNetworkProxy::NoProxy);
        registerNativeHttpChannel(ChannelRegistry::instance());
        const AppConfig config = AppConfig::parse(server.base());
        auto transport = std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>());
        api = std::make_unique<ApiClient>(std::make_shared<BenchSession>(), transport);
        // Resolved from the same config as the client's, so the raw request goes to the server and
        // path that apiGet asks for.
        url = config.resolve(QStringLiteral("/tasks/t1"));
    }
};

// Built on first use and shared by all the benchmarks, so main must create the QCoreApplication
// first.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// A null nam selects f.raw. The measured time runs from building the request to reading the whole
// body.
void rawGet(Fixture &f, QNetworkAccessManager *nam = nullptr)
{
    QNetworkRequest request(f.url);
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("authorization", "Bearer access-token");
    QNetworkReply *reply = (nam ? nam : &f.raw)->get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    benchmark::DoNotOptimize(reply->readAll());
    // Ends the run on a failed request, which could otherwise pass for a fast one.
    if (reply->error() != QNetworkReply::NoError)
        throw std::runtime_error("raw GET failed");
    reply->deleteLater();
}

// done and loop point at locals of apiGet, which therefore must not return before this coroutine
// has finished.
QCoro::Task<> drive(const ApiClient *api, bool *done, QEventLoop *loop)
{
    auto request = api->get(QStringLiteral("/tasks/t1"));
    JsonBody body = co_await request;
    benchmark::DoNotOptimize(body);
    *done = true;
    loop->quit();
}

void apiGet(Fixture &f)
{
    bool done = false;
    QEventLoop loop;
    auto task = drive(f.api.get(), &done, &loop);
    // A request that completed without suspending has set done already, and its quit() came before
    // exec() could see it.
    if (!done)
        loop.exec();
}

void BM_RawQNetworkAccessManagerGet(benchmark::State &state)
{
    Fixture &f = fixture();
    // An untimed request first, so that opening the connection is not charged to the timed loop.
    rawGet(f);
    for (auto _ : state)
        rawGet(f);
}

void BM_RawQNetworkAccessManagerDefaultProxyGet(benchmark::State &state)
{
    Fixture &f = fixture();
    // rawDefault keeps its own connections, so it needs its own warm-up.
    rawGet(f, &f.rawDefault);
    for (auto _ : state)
        rawGet(f, &f.rawDefault);
}

void BM_ApiClientGet(benchmark::State &state)
{
    Fixture &f = fixture();
    // Set before the warm-up so that it runs in the mode being measured: 1 bypasses the proxy, 0
    // looks it up.
    DesktopNetworkPrefs::bypassProxy().set(state.range(0) != 0);
    apiGet(f);
    for (auto _ : state)
        apiGet(f);
    state.SetLabel(state.range(0) ? "direct" : "system proxy lookup");
    // The setting outlives this function, so it is put back to false for the benchmarks that
    // follow.
    DesktopNetworkPrefs::bypassProxy().set(false);
}

void BM_ApiClientOverRawGet_ratio(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    Fixture &f = fixture();
    DesktopNetworkPrefs::bypassProxy().set(state.range(0) != 0);
    rawGet(f);
    apiGet(f);
    Clock::duration ours{}, reference{};
    for (auto _ : state) {
        // The two requests run back to back in each iteration, so a change in machine load falls
        // on both. t1 ends one span and starts the other, leaving no gap between them.
        const auto t0 = Clock::now();
        rawGet(f);
        const auto t1 = Clock::now();
        apiGet(f);
        const auto t2 = Clock::now();
        reference += t1 - t0;
        ours += t2 - t1;
    }
    // A ratio of totals, not a mean of ratios: 1,000 µs raw and 1,150 µs ours over 10 iterations
    // give 1.15, within the target of 1.2.
    state.counters["ratio"] = double(ours.count()) / double(reference.count());
    // kAvgIterations divides the total by the iteration count, so 1,000 µs over 10 iterations is
    // reported as 100.
    state.counters["raw_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(reference).count(),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["ours_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(ours).count(), benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(0) ? "direct" : "system proxy lookup");
    DesktopNetworkPrefs::bypassProxy().set(false);
}

} // namespace

// Wall time, because part of each request is spent waiting in the event loop.
BENCHMARK(BM_RawQNetworkAccessManagerGet)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawQNetworkAccessManagerDefaultProxyGet)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApiClientGet)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApiClientOverRawGet_ratio)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The target is matched by text, so the benchmark and counter names here must change together
    // with those in BM_ApiClientOverRawGet_ratio.
    return orvane::bench::runBenchmarks(
        argc, argv, "networking_bench",
        {.targets = {{"BM_ApiClientOverRawGet_ratio", "ratio", 1.2, orvane::bench::Better::lower}}});
}
