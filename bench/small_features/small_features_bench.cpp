// Presence and link previews, measured against the obvious form in the same run:
//   ensure   asking for 5,000 users of whom 30 % are fresh;
//   pushes   1,000 pushes into 10,000 known users, each replacing one entry,
//            against copying the whole map per push;
//   labels   500 last-seen labels refreshed by one minute tick;
//   links    firstHttpLink over 4 KB with the link at its end and 20 KB
//            without one, against a regular expression;
//   cache    a fresh cached preview looked up;
//   fnv      the file name of a 2 KB image URL.
// One run; on a loaded machine compare the ratios, not the times.

#include "core/auth/auth_providers.h"
#include "core/config/app_config.h"
#include "core/networking/access_token_provider.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_url_session_client.h"
#include "core/providers/provider_container.h"
#include "core/realtime/realtime_providers.h"
#include "core/time/clock.h"
#include "features/presence/application/presence_controller.h"
#include "features/presence/application/presence_entry.h"
#include "features/presence/application/presence_minute_clock.h"
#include "features/previews/data/link_preview_repository.h"
#include "features/previews/domain/link_preview.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

using namespace orvane;
using Steady = std::chrono::steady_clock;

namespace {

double us(Steady::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes its own copy, so sorting leaves the caller's samples in the order measured. An even count
// yields the upper middle: 20 samples give index 10, the eleventh smallest. No samples give 0.
double p50(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// Stands in for a signed-in user so that an ApiClient can be built: both token coroutines finish
// at once with a fixed string, without suspending or touching the network.
class Session : public AccessTokenProvider {
public:
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        co_return std::optional<QString>(QStringLiteral("t"));
    }
    QCoro::Task<QString> refreshAccessToken() override { co_return QStringLiteral("t"); }
    std::optional<QString> currentUserId() const override { return QStringLiteral("u"); }
};

std::optional<QString> regexLink(const QString &text)
{
    // Static, so the pattern is compiled once for all repetitions and the median reflects matching
    // alone. The class stops only at whitespace, angle brackets or a double quote, so in the near
    // text the match also takes the closing 。 after the link.
    static const QRegularExpression re(QStringLiteral("https?://[^\\s<>\"]+"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the container and the repository exist, so whatever looks up HOME from here on
    // lands in the temporary folder, which is removed when main returns.
    qputenv("HOME", home.path().toUtf8());
    bench::Figures figures("small_features_bench");

    ProviderContainer container;
    // Both overrides go in before presenceProvider is first watched, so what it builds sees a
    // fixed user id and a null realtime service.
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(QStringLiteral("me")));
    container.override(realtimeServiceProvider, [](Ref &) { return std::shared_ptr<RealtimeService>(); });
    // Held until main ends, because controller below is a raw pointer that main does not own.
    auto keep = container.watch(presence::presenceProvider);
    presence::PresenceController *controller = container.notifier(presence::presenceProvider);

    // ---- ensure over 5,000 ids, 30 % fresh ----
    QStringList ids;
    for (int i = 0; i < 5000; ++i)
        ids.append(QStringLiteral("user-%1").arg(i));
    // The first 1,500 of the 5,000 ids get a push, which is the 30 % that ensure finds fresh.
    for (int i = 0; i < 1500; ++i)
        controller->applyPush(ids[i], true, false, std::nullopt);
    std::vector<double> ensure;
    // No event loop runs between repetitions, so anything queued for it stays outside these times.
    for (int rep = 0; rep < 20; ++rep) {
        const auto t0 = Steady::now();
        controller->ensure(ids);
        ensure.push_back(us(Steady::now() - t0));
    }

    // ---- 1,000 pushes into 10,000 users ----
    for (int i = 0; i < 10000; ++i)
        controller->applyPush(QStringLiteral("known-%1").arg(i), false, false, nowInstant());
    QHash<QString, presence::UserPresence> naiveMap;
    for (int i = 0; i < 10000; ++i)
        naiveMap.insert(QStringLiteral("known-%1").arg(i), {QStringLiteral("known-%1").arg(i), false, false, {}});
    std::vector<double> pushOurs, pushNaive;
    for (int i = 0; i < 1000; ++i) {
        // Steps of 7 spread the pushes over the map: i = 999 gives known-6993, so the 1,000 ids
        // are all different and each one is already in both maps.
        const QString id = QStringLiteral("known-%1").arg(i * 7 % 10000);
        auto t0 = Steady::now();
        controller->applyPush(id, i % 2 == 0, false, nowInstant());
        pushOurs.push_back(us(Steady::now() - t0));
        t0 = Steady::now();
        // This copy only shares the data. The insert that follows detaches it, since naiveMap
        // still refers to the same table, and that duplicates all 10,000 entries; this is the cost
        // being compared.
        QHash<QString, presence::UserPresence> copy = naiveMap;
        copy.insert(id, {id, i % 2 == 0, false, {}});
        copy.detach();
        // Carries the change into the next push, as a map replaced on each update would.
        naiveMap = std::move(copy);
        pushNaive.push_back(us(Steady::now() - t0));
    }

    // ---- 500 labels on one tick ----
    std::vector<std::unique_ptr<presence::PresenceEntry>> labels;
    for (int i = 0; i < 500; ++i) {
        auto e = std::make_unique<presence::PresenceEntry>();
        e->setController(controller);
        // Odd numbers only: the pushes above set online for even i, and 7 * i is even exactly when
        // i is, so known-1 to known-999 with odd numbers all stayed offline.
        e->setUserId(QStringLiteral("known-%1").arg(2 * i + 1)); // last seen just now, not online
        labels.push_back(std::move(e));
    }
    auto &minute = presence::PresenceMinuteClock::instance();
    std::vector<double> tick;
    for (int rep = 0; rep < 20; ++rep) {
        // Goes to the background outside the timed part, so that each timed call is a real change
        // back to the foreground.
        minute.setForeground(false);
        const auto t0 = Steady::now();
        minute.setForeground(true); // notifies every listener at once, as a tick does
        tick.push_back(us(Steady::now() - t0));
    }

    // ---- firstHttpLink ----
    QString near;
    // size() counts UTF-16 units, not bytes. The 18-unit sentence is added 226 times, making
    // 4,068, and the 29 units with the link bring the text to 4,097.
    while (near.size() < 4096 - 40)
        near += QStringLiteral("今天的站会十点开始，记得带上周报。 ");
    near += QStringLiteral("参考 https://example.com/guide。");
    QString none;
    while (none.size() < 20480)
        none += QStringLiteral("no links in this text, only words and 汉字。 ");
    std::vector<double> linkNear, linkNone, regexNear, regexNone;
    for (int rep = 0; rep < 200; ++rep) {
        auto t0 = Steady::now();
        auto a = previews::firstHttpLink(near);
        linkNear.push_back(us(Steady::now() - t0));
        t0 = Steady::now();
        auto b = previews::firstHttpLink(none);
        linkNone.push_back(us(Steady::now() - t0));
        t0 = Steady::now();
        auto c = regexLink(near);
        regexNear.push_back(us(Steady::now() - t0));
        t0 = Steady::now();
        auto d = regexLink(none);
        regexNone.push_back(us(Steady::now() - t0));
        // Checks every repetition: both searches must find the link in near and nothing in none.
        // Otherwise main ends with 1 before any figure is added.
        if (!a || b || !c || d)
            return 1;
    }

    // ---- a cached preview (a failure remembered for ten minutes) ----
    auto transport = std::make_shared<ApiTransport>(AppConfig::parse(QStringLiteral("http://127.0.0.2:9/api/v1")),
                                                    std::make_shared<NativeUrlSessionClient>());
    auto api = std::make_shared<ApiClient>(std::make_shared<Session>(), transport);
    // Given the temporary folder, the repository starts with nothing left from an earlier run.
    previews::LinkPreviewRepository repo(api, QStringLiteral("http://127.0.0.2:9/api/v1"), home.path());
    const QString url = QStringLiteral("https://example.com/guide");
    (void)QCoro::waitFor(repo.fetch(url)); // never fails: the refused request is remembered
    std::vector<double> hit;
    for (int rep = 0; rep < 2000; ++rep) {
        const auto t0 = Steady::now();
        // waitFor has blocked until the fetch finished, so the entry is already there. A
        // remembered failure also counts as a result, and an empty one ends the run with 1.
        auto p = repo.peek(url);
        hit.push_back(us(Steady::now() - t0));
        if (!p)
            return 1;
    }

    // ---- FNV-1a of a 2 KB URL ----
    QString longUrl = QStringLiteral("https://images.example.com/preview?");
    // The 35-unit start grows by 4 each time, so 504 rounds end at 2,051 units.
    while (longUrl.size() < 2048)
        longUrl += QStringLiteral("k=v&");
    std::vector<double> fnv;
    for (int rep = 0; rep < 2000; ++rep) {
        const auto t0 = Steady::now();
        auto h = previews::fnv1a64Hex(longUrl);
        fnv.push_back(us(Steady::now() - t0));
        // A 64-bit hash fills 16 hex digits only if leading zeros are kept.
        if (h.size() != 16)
            return 1;
    }

    // The last argument is the target, a most for lower and a least for higher. Figures without
    // one are left out of the printed table but still go to the results file.
    figures.lower("presence_ensure_5000_30pct_fresh_us", p50(ensure), "us", 1000);
    figures.lower("presence_push_into_10000_us", p50(pushOurs), "us", 5);
    figures.lower("presence_push_full_map_copy_us", p50(pushNaive), "us");
    // The floor of 0.001 us avoids dividing by zero when the clock is too coarse to see a push.
    // Medians of 400 us for the copy and 2 us for the push would give 200.
    figures.higher("presence_push_vs_copy_ratio", p50(pushNaive) / std::max(p50(pushOurs), 1e-3), "x", 1);
    figures.lower("presence_500_labels_tick_us", p50(tick), "us", 2000);
    figures.lower("first_http_link_4k_link_at_end_us", p50(linkNear), "us", 20);
    figures.lower("first_http_link_20k_none_us", p50(linkNone), "us", 60);
    figures.higher("first_http_link_vs_regex_20k_ratio", p50(regexNone) / std::max(p50(linkNone), 1e-3), "x");
    figures.lower("preview_cache_hit_us", p50(hit), "us", 1);
    figures.lower("fnv1a_2k_url_us", p50(fnv), "us", 3);
    // Only prints. The results file is written by the destructor of figures as main returns, and a
    // missed target does not change the exit code.
    figures.print();
    return 0;
}
