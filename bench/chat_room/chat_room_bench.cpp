// The room's held rows measured against the obvious form in the same run:
//   merge    a page of 100 into 2,000 held messages (one linear merge) against
//            putting everything into a map by id and sorting by seq;
//   deliver  one live message (the newest) into 2,000 against the same map + sort;
//   cache    the write-back of the newest 40 (their cache form stored in the
//            offline cache, whose file is written off the event loop) against
//            writing that page's file on the event loop;
//   memory   the resident growth of a room holding 2,000 messages.
// One run; figures are for the build type it is compiled in; on a loaded
// machine compare the ratios, not the times.

#include "core/config/app_config.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/networking/access_token_provider.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/platform/private_files.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/application/room_rows.h"
#include "features/chat/data/chat_repository.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::chat;
using RoomRows = BasicRoomRows<ChatMessage>;
using Clock = std::chrono::steady_clock;

namespace {

// A floating-point duration keeps fractions of a microsecond, which matter for the short
// deliveries.
double us(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes a copy because sorting reorders it. For an even count this is the upper of the two middle
// values: of 60 samples, the one at index 30. No samples give 0.
double p50(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

ChatMessage message(qint64 seq)
{
    const std::string id = "msg-" + std::to_string(seq);
    boost::json::object o{{"id", id},
                          {"conversationId", "hall_orv_1"},
                          {"seq", seq},
                          {"kind", "TEXT"},
                          {"sender", boost::json::object{{"id", "user-" + std::to_string(seq % 7)},
                                                         {"displayName", "成员" + std::to_string(seq % 7)},
                                                         {"avatarPreset", "sunrise"},
                                                         {"accountType", "HUMAN"}}},
                          {"body", boost::json::object{{"text", "今天的进度同步一下，第 " + std::to_string(seq) +
                                                                    " 条消息，大家看一眼。"}}},
                          {"attachment", nullptr},
                          {"mentions", boost::json::array()},
                          {"mentionAll", false},
                          {"recalled", false},
                          {"recalledBy", nullptr},
                          {"preview", "今天的进度同步一下"},
                          {"createdAt", "2026-03-07T09:05:00Z"},
                          {"editedAt", nullptr},
                          {"reactions", boost::json::array()},
                          {"replyTo", nullptr}};
    // The record goes through written JSON and the reader instead of being filled in by hand, so
    // it holds what a parsed message holds. The document has to outlive the fromJson() call.
    const JsonDocument doc = JsonDocument::parse(writeJson(o));
    return ChatMessage::fromJson(jsonMap(doc.root(), "message"));
}

// The obvious form: a map by id, then a sort by seq.
std::vector<ChatMessage> naiveMerge(const std::vector<ChatMessage> &held, const std::vector<ChatMessage> &incoming)
{
    QHash<QString, ChatMessage> byId;
    for (const ChatMessage &m : held)
        byId.insert(m.id, m);
    // Inserted after the held messages, so for an id present in both the incoming version replaces
    // the held one.
    for (const ChatMessage &m : incoming)
        byId.insert(m.id, m);
    // The hash returns its values in no useful order, so the whole result has to be sorted even
    // when a single message was added.
    std::vector<ChatMessage> out(byId.begin(), byId.end());
    std::stable_sort(out.begin(), out.end(), [](const ChatMessage &a, const ChatMessage &b) { return a.seq < b.seq; });
    return out;
}

// The second field of statm counts resident pages; with pages of 4,096 bytes each adds 4 KB. If
// the file cannot be read, both numbers stay 0 and so does the result.
long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A fixed identity for the client the repository needs: both token calls finish at once with the
// same token, and there is always a current user.
struct Session : AccessTokenProvider {
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        co_return std::optional<QString>(QStringLiteral("t"));
    }
    QCoro::Task<QString> refreshAccessToken() override { co_return QStringLiteral("t"); }
    std::optional<QString> currentUserId() const override { return QStringLiteral("bench-user"); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the repository exists, so that paths derived from HOME fall inside the temporary
    // directory, which is removed when main returns.
    qputenv("HOME", home.path().toUtf8());

    constexpr int kHeld = 2000;
    std::vector<ChatMessage> base;
    // Gives seqs 2 to 4000.
    for (int i = 0; i < kHeld; ++i)
        base.push_back(message(2 * i + 2)); // even seqs: a page can fall between them

    // ---- merge 100 into 2,000 ----
    std::vector<ChatMessage> page; // 100 new, in ascending seq, spread over the held range
    // Gives the odd seqs 1, 39, 77 up to 3763, so no page message shares a seq or an id with a
    // held one and all 100 are real insertions.
    for (int i = 0; i < 100; ++i)
        page.push_back(message(2 * (i * 19) + 1));
    std::vector<double> mergeOurs, mergeNaive, oneOurs, oneNaive;
    for (int rep = 0; rep < 60; ++rep) {
        // Every repetition starts from a new room, as the rows of the previous one already contain
        // the page. Filling it and copying the page stay outside the timed part; the copy is
        // needed because merge() is given the vector to consume.
        RoomRows rows;
        rows.merge(base);
        auto copy = page;
        auto t0 = Clock::now();
        rows.merge(std::move(copy));
        mergeOurs.push_back(us(Clock::now() - t0));
        t0 = Clock::now();
        auto naive = naiveMerge(base, page);
        mergeNaive.push_back(us(Clock::now() - t0));

        // Live messages, each newer than everything held.
        for (int k = 0; k < 10; ++k) {
            // The first is 4002, just above the highest held seq of 4000, and the next repetition
            // starts at 4012, so each one is new and belongs at the newest end.
            ChatMessage one = message(2 * kHeld + 2 + rep * 10 + k);
            auto oneCopy = one;
            t0 = Clock::now();
            rows.mergeOne(std::move(oneCopy));
            oneOurs.push_back(us(Clock::now() - t0));
            // The naive form is timed for the first message of a repetition only, which gives 60
            // samples against 600 of ours; the medians can still be compared.
            if (k == 0) {
                t0 = Clock::now();
                auto naiveOne = naiveMerge(base, {one});
                oneNaive.push_back(us(Clock::now() - t0));
            }
        }
    }

    // ---- cache write-back of 40 ----
    auto transport = std::make_shared<ApiTransport>(AppConfig::parse(QStringLiteral("http://127.0.0.2:9/api/v1")),
                                                    std::make_shared<NativeUrlSessionClient>());
    auto api = std::make_shared<ApiClient>(std::make_shared<Session>(), transport);
    ChatRepository repo(api);
    // The last 41 messages, seqs 3920 to 4000. The naive loop below starts at index 1 and so
    // writes the 40 from 3922 on.
    QList<ChatMessage> newest(base.end() - 41, base.end());
    std::vector<double> cacheOurs, cacheNaive;
    const QString file = home.path() + QStringLiteral("/page.json");
    for (int rep = 0; rep < 40; ++rep) {
        auto t0 = Clock::now();
        repo.cacheLatestMessages(QStringLiteral("hall_orv_1"), newest, true);
        cacheOurs.push_back(us(Clock::now() - t0));
        t0 = Clock::now();
        // Building the array, serialising it and writing the file all count for the naive side,
        // since all of it would hold up the event loop.
        boost::json::array items;
        for (qsizetype i = 1; i < newest.size(); ++i)
            items.push_back(*newest[i].toCacheJson());
        const std::string bytes = writeJson(boost::json::object{{"items", items}, {"hasMore", true}});
        writeFileAtomically(file, QByteArray::fromStdString(bytes));
        cacheNaive.push_back(us(Clock::now() - t0));
        // Lets work queued on the event loop run between repetitions, outside both timed parts.
        QCoreApplication::processEvents();
    }

    // ---- memory of 2,000 held ----
    base.clear();
    // clear() keeps the vector's storage; this asks for it to be released before the baseline is
    // read.
    base.shrink_to_fit();
    const long before = residentKb();
    RoomRows held;
    {
        // The inner scope ends the life of the source vector before memory is read again, so its
        // own storage is not held alongside the room's.
        std::vector<ChatMessage> fresh;
        for (int i = 0; i < kHeld; ++i)
            fresh.push_back(message(i + 1));
        held.merge(std::move(fresh));
    }
    // Growth in KB divided by 1024, so 20,480 KB reads as 20 MB.
    const double memoryMb = double(residentKb() - before) / 1024.0;

    std::printf("One run; the machine may be loaded (times move with load, ratios much less).\n");
    std::printf("%-34s %12s %12s %8s  %s\n", "case", "ours", "map+sort", "ratio", "target");
    // The ratio divides the naive median by ours, so a value above 1 means ours is faster.
    std::printf("%-34s %9.1f us %9.1f us %7.1fx  under 300 us\n", "merge 100 into 2000, p50", p50(mergeOurs),
                p50(mergeNaive), p50(mergeNaive) / p50(mergeOurs));
    std::printf("%-34s %9.1f us %9.1f us %7.1fx  under 50 us\n", "deliver 1 into 2000, p50", p50(oneOurs),
                p50(oneNaive), p50(oneNaive) / p50(oneOurs));
    std::printf("%-34s %9.1f us %9.1f us %7.1fx  under 1000 us on the event loop\n", "cache write-back 40, p50",
                p50(cacheOurs), p50(cacheNaive), p50(cacheNaive) / p50(cacheOurs));
    // Memory has no naive counterpart, hence the dashes in those columns.
    std::printf("%-34s %9.1f MB %12s %8s  under 20 MB (%d rows)\n", "memory of 2000 held", memoryMb, "-", "-",
                held.size());

    // The limits repeat the ones spelled out in the table's text (300, 50 and 1000 us, 20 MB), so
    // a changed target has to be changed in both places. The ratios are held against 1, the point
    // where both forms cost the same.
    bench::Figures figures("chat_room_bench");
    figures.lower("merge 100 into 2000 p50", p50(mergeOurs), "us", 300);
    figures.higher("merge 100 into 2000 vs map+sort", p50(mergeNaive) / p50(mergeOurs), "x", 1);
    figures.lower("deliver 1 into 2000 p50", p50(oneOurs), "us", 50);
    figures.higher("deliver 1 into 2000 vs map+sort", p50(oneNaive) / p50(oneOurs), "x", 1);
    figures.lower("cache write-back 40 on the event loop p50", p50(cacheOurs), "us", 1000);
    figures.higher("cache write-back 40 vs writing on the event loop", p50(cacheNaive) / p50(cacheOurs), "x", 1);
    figures.lower("memory of 2000 held messages", memoryMb, "MB", 20);
    figures.print();
    return 0;
}
