// The on-device model client's hot paths, each next to a naive peer run in the same process:
//   stream read     a recorded 1 MB stream per protocol in random 1-4 KiB chunks through the line
//                   reader and the protocol's handler (peer: QJsonDocument per payload over split lines)
//   deltas          50,000 deltas of 20 characters accumulated and published, and ten times as many
//                   (the thread's CPU time, each run on a trimmed heap, so that both sizes start
//                   from fresh pages and other processes on the machine do not count)
//   thread          saving and loading a 5,000-message thread (peer: QJsonDocument)
//   credentials     saving and loading the credentials of 100 bots (in-memory keychain)
//   images          12 MiB of images as base64 in one request body, time and peak heap
// One run; figures are for the build type it is compiled in.

#include "core/keychain/memory_secret_store.h"
#include "features/local_direct_bots/api/local_direct_bot_store.h"
#include "features/local_direct_bots/data/local_direct_protocols.h"
#include "features/local_direct_bots/data/local_direct_sse.h"
#include "features/local_direct_bots/domain/local_direct_reply_accumulator.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <ctime>

using namespace orvane;
using namespace orvane::localdirect;
using Steady = std::chrono::steady_clock;

namespace {

double ms(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

template <typename F> double bestOf(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Steady::now();
        f();
        best = std::min(best, ms(Steady::now() - t0));
    }
    return best;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// The best of some runs in the thread's CPU time, each after the heap's free
// pages went back to the system: a small run would otherwise reuse warm pages
// that a large one (whose blocks are mapped and unmapped each time) never
// gets, and a long run on a busy machine is paused more often than a short one.
template <typename F> double bestCpuOfColdRuns(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        malloc_trim(0);
        const double t0 = threadCpuMs();
        f();
        best = std::min(best, threadCpuMs() - t0);
    }
    return best;
}

template <typename T> T wait(QCoro::Task<T> task)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    auto driver = [](QCoro::Task<T> t, std::optional<T> *o, std::exception_ptr *e, bool *d) -> QCoro::Task<> {
        try {
            o->emplace(co_await t);
        } catch (...) {
            *e = std::current_exception();
        }
        *d = true;
    };
    auto running = driver(std::move(task), &out, &error, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (error)
        std::rethrow_exception(error);
    return std::move(*out);
}

void waitVoid(QCoro::Task<> task)
{
    auto wrap = [](QCoro::Task<> t) -> QCoro::Task<int> {
        co_await t;
        co_return 0;
    };
    (void)wait(wrap(std::move(task)));
}

// About 1 MB of one protocol's events.
QByteArray recordedStream(LocalDirectProtocol p, int *events)
{
    QByteArray out;
    *events = 0;
    const QByteArray piece = "正在生成的回复文本 with some ascii ";
    while (out.size() < 1024 * 1024) {
        switch (p) {
        case LocalDirectProtocol::anthropic:
            out += R"(event: content_block_delta)"
                   "\n"
                   R"(data: {"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":")" +
                   piece + "\"}}\n\n";
            break;
        case LocalDirectProtocol::openaiResponses:
            out +=
                R"(data: {"type":"response.output_text.delta","sequence_number":3,"item_id":"msg_1","output_index":1,"content_index":0,"delta":")" +
                piece + "\"}\n\n";
            break;
        case LocalDirectProtocol::openaiCompatible:
            out +=
                R"(data: {"id":"c1","object":"chat.completion.chunk","created":1,"model":"m","choices":[{"index":0,"delta":{"content":")" +
                piece + "\"},\"finish_reason\":null}]}\r\n\r\n";
            break;
        default:
            out +=
                R"(data: {"candidates":[{"content":{"parts":[{"text":")" + piece +
                R"("}],"role":"model"},"index":0}],"usageMetadata":{"promptTokenCount":30,"candidatesTokenCount":3}})"
                "\r\r";
            break;
        }
        ++*events;
    }
    return out;
}

QList<QByteArray> randomChunks(const QByteArray &bytes)
{
    QList<QByteArray> out;
    QRandomGenerator rng(7);
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype n = std::min<qsizetype>(1024 + rng.bounded(3073), bytes.size() - at);
        out << bytes.mid(at, n);
        at += n;
    }
    return out;
}

qsizetype readOurs(LocalDirectProtocol p, const QList<QByteArray> &chunks)
{
    qsizetype chars = 0;
    auto handler = makeEventHandler(p);
    const DeltaSink sink = [&](const LocalDirectStreamDelta &d) { chars += d.text.size(); };
    SseLineReader reader([&](std::string_view payload) {
        boost::system::error_code ec;
        unsigned char buffer[4096];
        boost::json::monotonic_resource resource(buffer, sizeof buffer);
        const boost::json::value v =
            boost::json::parse(boost::json::string_view(payload.data(), payload.size()), ec, &resource);
        if (!ec && v.is_object())
            handler->handle(v.get_object(), sink);
    });
    for (const QByteArray &c : chunks)
        reader.feed(c);
    reader.finish();
    return chars;
}

// The naive peer: join everything, split lines, QJsonDocument per payload.
qsizetype readNaive(const QList<QByteArray> &chunks)
{
    QByteArray all;
    for (const QByteArray &c : chunks)
        all += c;
    all.replace("\r\n", "\n");
    all.replace('\r', '\n');
    qsizetype chars = 0;
    for (const QByteArray &line : all.split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.startsWith("data:"))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(t.mid(5).trimmed()).object();
        chars += o.value("delta").toObject().value("text").toString().size() + o.value("delta").toString().size();
    }
    return chars;
}

LocalDirectMessage message(int i)
{
    LocalDirectMessage m;
    m.id = QStringLiteral("ld_%1_abcdefgh").arg(i);
    m.role = i % 2 ? "assistant" : "user";
    m.content = QString(120, QChar(u'文'));
    m.reasoning = i % 2 ? QString(40, QChar('r')) : QString();
    m.createdAt = localDirectNow();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    ScopedMemorySecretStore keychain;
    bench::Figures figures("local_direct_bench");

    // ---- stream read ----
    const struct {
        LocalDirectProtocol protocol;
        const char *name;
    } protocols[] = {{LocalDirectProtocol::anthropic, "anthropic"},
                     {LocalDirectProtocol::openaiResponses, "responses"},
                     {LocalDirectProtocol::openaiCompatible, "chat"},
                     {LocalDirectProtocol::gemini, "gemini"}};
    for (const auto &p : protocols) {
        int events = 0;
        const QByteArray bytes = recordedStream(p.protocol, &events);
        const QList<QByteArray> chunks = randomChunks(bytes);
        const double ours = bestOf(5, [&] { (void)readOurs(p.protocol, chunks); });
        const double naive = bestOf(5, [&] { (void)readNaive(chunks); });
        const double mbPerS = double(bytes.size()) / (1024.0 * 1024.0) / (ours / 1000.0);
        figures.higher(std::string("stream read ") + p.name + " MB_per_s", mbPerS, "MB/s", 100);
        figures.lower(std::string("stream read ") + p.name + " per event", ours * 1000.0 / events, "us", 5);
        figures.higher(std::string("stream read ") + p.name + " vs QJsonDocument ratio", naive / ours, "x");
    }

    // ---- deltas accumulated and published ----
    const auto accumulate = [](int count) {
        // A piece ending in a space, as words and lines do: the reply so far
        // ends in white space after every piece.
        const QString piece = QString(19, QChar(u'字')) + QChar(u' ');
        // The reply's own accumulator, as a turn's sink feeds it; the
        // listener sees each piece as it comes and asks for the phase.
        LocalDirectReplyAccumulator reply;
        qsizetype seen = 0;
        const DeltaSink sink = [&](const LocalDirectStreamDelta &d) {
            reply.add(d);
            seen += d.text.size() + (reply.hasVisibleText() ? 1 : 0);
        };
        LocalDirectStreamDelta d;
        for (int i = 0; i < count; ++i) {
            d.text = piece;
            sink(d);
        }
        return seen + reply.text().size();
    };
    const double deltas50k = bestCpuOfColdRuns(5, [&] { (void)accumulate(50000); });
    const double deltas500k = bestCpuOfColdRuns(5, [&] { (void)accumulate(500000); });
    figures.lower("50000 deltas accumulated and published", deltas50k, "ms", 50);
    figures.lower("10x deltas time share", deltas500k / deltas50k, "x", 12);

    // ---- thread ----
    LocalDirectBotStore store;
    QList<LocalDirectMessage> thread;
    for (int i = 0; i < 5000; ++i)
        thread << message(i);
    const double saveThread = bestOf(5, [&] { waitVoid(store.saveMessages("u", "ld_bench", thread)); });
    const double loadThread = bestOf(5, [&] { (void)wait(store.loadMessages("u", "ld_bench")); });
    const double naiveSave = bestOf(5, [&] {
        QJsonArray a;
        for (const LocalDirectMessage &m : std::as_const(thread))
            a.append(QJsonObject{{"id", m.id},
                                 {"role", m.role},
                                 {"content", m.content},
                                 {"reasoning", m.reasoning},
                                 {"createdAt", toIso8601(m.createdAt)},
                                 {"isError", m.isError}});
        QFile f(home.path() + "/naive.json");
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(a).toJson(QJsonDocument::Compact));
    });
    const double naiveLoad = bestOf(5, [&] {
        QFile f(home.path() + "/naive.json");
        f.open(QIODevice::ReadOnly);
        const QJsonArray a = QJsonDocument::fromJson(f.readAll()).array();
        QList<LocalDirectMessage> out;
        for (const QJsonValue &v : a) {
            LocalDirectMessage m;
            m.id = v["id"].toString();
            m.content = v["content"].toString();
            out << m;
        }
    });
    figures.lower("save 5000-message thread", saveThread, "ms", 50);
    figures.lower("load 5000-message thread", loadThread, "ms", 40);
    figures.lower("save thread vs QJsonDocument unsynced", saveThread / naiveSave, "x");
    figures.lower("load thread vs QJsonDocument", loadThread / naiveLoad, "x");

    // ---- credentials ----
    QMap<QString, LocalDirectBotCredential> creds;
    for (int i = 0; i < 100; ++i) {
        LocalDirectBotCredential c;
        c.botId = QStringLiteral("bot-%1").arg(i);
        c.botToken = QStringLiteral("tok-%1").arg(i);
        c.apiKey = QStringLiteral("sk-%1").arg(i);
        c.model = "deepseek-chat";
        c.updatedAt = localDirectNow();
        creds.insert(c.botId, c);
    }
    const double saveCreds = bestOf(5, [&] { waitVoid(store.saveCredentials("u", creds)); });
    const double loadCreds = bestOf(5, [&] { (void)wait(store.loadCredentials("u")); });
    figures.lower("save credentials of 100 bots", saveCreds, "ms", 5);
    figures.lower("load credentials of 100 bots", loadCreds, "ms", 5);

    // ---- images into a request body ----
    LocalDirectBot bot;
    bot.provider = LocalDirectProvider::openaiCompatible;
    bot.baseUrl = "https://api.example.com/v1";
    bot.apiKey = "sk-x";
    bot.model = "gpt-4o";
    LocalDirectMessage withImages;
    withImages.content = "看图";
    for (int i = 0; i < 4; ++i) {
        LocalDirectImageAttachment img;
        QByteArray raw(3 * 1024 * 1024, char(i));
        img.base64Data = QString::fromLatin1(raw.toBase64());
        withImages.images << img;
    }
    const double payloadMiB = 4 * double(withImages.images[0].base64Data->size()) / (1024.0 * 1024.0);
    const size_t before = mallinfo2().uordblks;
    size_t peak = before;
    const double images = bestOf(3, [&] {
        const LocalDirectHttpRequest r = buildStreamRequest(bot, {withImages}, QString());
        peak = std::max(peak, size_t(mallinfo2().uordblks));
    });
    figures.lower("12 MiB of images into a request body", images, "ms", 40);
    figures.lower("request body heap held after build share of payload",
                  double(peak - before) / (payloadMiB * 1024 * 1024), "x", 3);
    figures.print();
    return 0;
}
