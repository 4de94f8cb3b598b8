// The reminder sync's two hot spots, each against its obvious form in the same run:
//   pick    the 32 soonest of a listing of 64 (the scheduled view's limit),
//           moments sorted in place and only the kept records copied, against
//           copying the pending ones, sorting the copies and copying 32 out;
//   events  100 realtime reminder events in one burst through the sync
//           controller, the listings they start (one run and one re-run),
//           against a listing and a schedule per event.
// The listings are answered in-process by the HTTP channel, 5 ms after each
// request. One run; on a loaded machine compare the ratios, not the times.

#include "core/auth/auth_controller.h"
#include "core/auth/auth_providers.h"
#include "core/config/app_config.h"
#include "core/local_notifications/fake_local_notification_service.h"
#include "core/local_notifications/local_notification_providers.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "core/wiring/api_client_provider.h"
#include "features/reminders/api/reminders_face.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::bench;

namespace {

// Eight of the 64 (i = 0, 9, ... 63) are completed, which leaves 56 pending to pick from.
QList<ReminderItem> listingOf64(Instant now)
{
    QList<ReminderItem> out;
    for (int i = 0; i < 64; ++i) {
        ReminderItem r;
        r.id = QStringLiteral("rem_%1").arg(i);
        r.title = QStringLiteral("提醒 %1").arg(i);
        // The texts give each record string members, so copying a record costs something, which is
        // what the two ways of picking differ in.
        r.notes = QStringLiteral("带上合同和发票");
        // Scattered over the week, a few completed and a few outside it.
        r.nextFireAt = now + std::chrono::minutes((i * 7919) % 9000 + 1);
        if (i % 9 == 0)
            r.status = ReminderStatus::completed;
        out.append(r);
    }
    return out;
}

// The plain form: filter into a new list of whole records, sort those, then copy the front out. A
// reminder exactly on either edge of the window is left out.
QList<ReminderItem> sortAndCopy(const QList<ReminderItem> &reminders, Instant now)
{
    const Instant opens = now + std::chrono::seconds(kScheduleWindowOpensSeconds);
    const Instant closes = now + std::chrono::seconds(kScheduleWindowClosesSeconds);
    QList<ReminderItem> upcoming;
    // The test for a set nextFireAt comes before it is dereferenced, and it also lets the sort's
    // comparison dereference without checking.
    for (const ReminderItem &r : reminders)
        if (!r.completed() && r.nextFireAt && *r.nextFireAt > opens && *r.nextFireAt < closes)
            upcoming.append(r);
    std::sort(upcoming.begin(), upcoming.end(),
              [](const ReminderItem &a, const ReminderItem &b) { return *a.nextFireAt < *b.nextFireAt; });
    // mid returns what there is when fewer than the limit are upcoming, so a short or empty list
    // needs no case of its own.
    return upcoming.mid(0, kScheduledNotificationLimit);
}

// Answers at once with a fixed token, so no refresh adds a request or a wait to the listings. Its
// user id matches the one SignedIn gives and the one listAndSchedule passes on.
class BenchSession : public AccessTokenProvider {
public:
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        co_return std::optional<QString>(QStringLiteral("t"));
    }
    QCoro::Task<QString> refreshAccessToken() override { co_return QStringLiteral("t"); }
    std::optional<QString> currentUserId() const override { return QStringLiteral("u1"); }
};

// Reports no token at all; the events in main are put straight into the service's reminder stream
// instead of arriving over a connection.
class BenchRealtimeSession : public RealtimeSession {
public:
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        co_return std::optional<QString>();
    }
    std::optional<QString> currentAccessToken() const override { return std::nullopt; }
    void refreshProfile() override {}
};

// Builds a finished session without signing in, so the container in main soon has an account for
// the sync to work with.
class SignedIn : public AuthController {
public:
    QCoro::Task<std::optional<AuthSession>> build(Ref) override
    {
        AuthSession s;
        s.accessToken = QStringLiteral("t");
        s.user.id = QStringLiteral("u1");
        std::optional<AuthSession> session = s;
        co_return session;
    }
};

// Counts listing requests for both forms. answerHttp raises it and main sets it to zero before
// each burst, so requests made during set-up don't count.
int g_listings = 0;
QByteArray g_listingBody;

// The service's side of the channel: a listing answered 5 ms later.
QCoro::Task<QVariant> answerHttp(QString, QVariantMap args)
{
    // The arguments are taken by value because the coroutine suspends below and must own what it
    // uses afterwards.
    const QString url = args.value(QStringLiteral("url")).toString();
    QByteArray body = QByteArrayLiteral(R"({"data":{}})");
    // Only a URL with "/reminders?" counts as a listing; any other request gets an empty data
    // object. The count goes up before the wait, so a listing is counted once asked for, even if
    // its answer comes after counting ends.
    if (url.contains(QStringLiteral("/reminders?"))) {
        ++g_listings;
        body = g_listingBody;
    }
    co_await sleepFor(5);
    co_return QVariantMap{
        {QStringLiteral("status"), QStringLiteral("ok")},
        {QStringLiteral("httpStatus"), 200},
        {QStringLiteral("headers"), QVariantMap{{QStringLiteral("content-type"), QStringLiteral("application/json")}}},
        {QStringLiteral("bodyBytes"), body}};
}

// All 64 are pending and one minute apart, from 10 to 73 minutes after now, so the soonest 32 are
// simply the first 32. Optional members such as notes and listId are left out.
QByteArray listingBody(Instant now)
{
    boost::json::array items;
    for (int i = 0; i < 64; ++i) {
        const std::string at = toIso8601StoredUtf8(now + std::chrono::minutes(10 + i));
        items.push_back({{"id", "rem_" + std::to_string(i)},
                         {"title", "提醒"},
                         {"status", "PENDING"},
                         {"priority", "NONE"},
                         {"flagged", false},
                         {"remindAt", at},
                         {"nextFireAt", at},
                         {"repeatRule", "NONE"},
                         {"sourceType", "STANDALONE"},
                         {"createdAt", "2026-12-01T00:00:00.000Z"},
                         {"updatedAt", "2026-12-01T00:00:00.000Z"}});
    }
    return QByteArray::fromStdString(
        boost::json::serialize(boost::json::object{{"data", boost::json::object{{"items", items}}}}));
}

// Runs the event loop on this thread until done holds or ms have passed. Timers, answers and
// coroutines in this program move on only while events are processed, so a plain sleep would stall
// them. The condition is tested first, so one that already holds returns at once.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One event's work in the plain form: a full listing, then a full schedule. The shared pointers
// are taken by value, so the coroutine keeps its objects alive while it is suspended.
QCoro::Task<> listAndSchedule(std::shared_ptr<ReminderRepository> repository,
                              std::shared_ptr<ReminderLocalScheduler> scheduler, std::shared_ptr<int> finished)
{
    ReminderListOptions options;
    options.limit = 64;
    try {
        const QList<ReminderItem> items = co_await repository->list(ReminderViewFilter::scheduled, options);
        co_await scheduler->syncUpcoming(QStringLiteral("u1"), items);
    } catch (...) {
    }
    // Raised after a failure as well, so the caller's wait for all the runs can end without its
    // time limit.
    ++*finished;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the services are made, so that files placed under HOME go to a directory removed
    // at the end of the run.
    qputenv("HOME", home.path().toUtf8());
    bench::Figures figures("reminder_sync_bench");

    // ---- pick 32 of 64 ----
    const Instant now = nowInstant();
    const QList<ReminderItem> listing = listingOf64(now);
    std::vector<double> ours, naive;
    // The two forms take turns within each repetition, so a slow spell on the machine touches both
    // sets of samples.
    for (int rep = 0; rep < 2000; ++rep) {
        auto t0 = Steady::now();
        const QList<ReminderItem> a = pickUpcomingReminders(listing, now);
        ours.push_back(us(Steady::now() - t0));
        t0 = Steady::now();
        const QList<ReminderItem> b = sortAndCopy(listing, now);
        naive.push_back(us(Steady::now() - t0));
        // Stands outside both timed spans. Comparing ids at the ends is steady because no two
        // moments tie: 7919 shares no factor with 9000, so the 64 remainders all differ.
        if (a.size() != 32 || b.size() != 32 || a.first().id != b.first().id || a.last().id != b.last().id)
            return 1;
    }
    figures.lower("pick 32 of 64", p50(ours), "us", 20);
    figures.lower("pick 32 of 64, sort-and-copy (naive)", p50(naive), "us");
    // The floor of 0.001 us keeps the division defined if the clock is too coarse to see a pick.
    figures.higher("pick: sort-and-copy / ours", p50(naive) / std::max(p50(ours), 1e-3), "x", 1);

    // ---- 100 reminder events ----
    g_listingBody = listingBody(now);
    // The body is filled before the handler is registered, so no listing can be answered with an
    // empty one.
    ChannelRegistry::instance().setMethodHandler(nativeHttpChannelName(), &answerHttp);
    const auto transport = std::make_shared<ApiTransport>(AppConfig::parse(QStringLiteral("http://127.0.0.2:9/api/v1")),
                                                          std::make_shared<NativeUrlSessionClient>());
    const auto api = std::make_shared<ApiClient>(std::make_shared<BenchSession>(), transport);
    const auto realtime =
        std::make_shared<RealtimeService>(AppConfig::parse(QStringLiteral("http://127.0.0.2:9/api/v1")),
                                          std::make_shared<BenchRealtimeSession>(), AppLogger::instance());
    constexpr int kEvents = 100;
    int ourListings = 0;
    {
        // The block ends the container's life before the plain form starts, so this sync
        // controller doesn't live on into the second count.
        ProviderContainer container;
        container.override(apiClientProvider, api);
        container.override(authControllerProvider, [] { return std::make_unique<SignedIn>(); });
        container.override(localNotificationServiceProvider,
                           std::shared_ptr<LocalNotificationService>(std::make_shared<FakeLocalNotificationService>()));
        container.override(realtimeServiceProvider, realtime);
        auto auth = container.watch(authControllerProvider);
        // The session has to be there before the sync is read, since the sync works for a
        // signed-in user.
        if (!waitFor([&] { return container.read(authControllerProvider).hasValue(); }, 5000))
            return 1;
        const auto sync = container.read(reminderSyncProvider);
        const auto scheduler = container.read(reminderLocalSchedulerProvider);
        // Waits for the first listing to be scheduled, 32 of its 64 reminders. Resetting the count
        // earlier could add that start-up request to the burst's figure.
        if (!waitFor([&] { return scheduler->scheduledIds().size() == 32; }, 5000))
            return 1;
        g_listings = 0;
        // The loop doesn't return to the event loop between events, so no 5 ms answer can arrive
        // in the middle and the events form one burst.
        for (int i = 0; i < kEvents; ++i)
            realtime->reminderEvents().add(RealtimeReminderEvent{QStringLiteral("reminder.changed"), std::nullopt});
        // The condition never holds, so this processes events for a fixed 300 ms. That is many
        // times the 5 ms answer, leaving room for the re-run and for any further listing that
        // would show in the count.
        waitFor([] { return false; }, 300);
        ourListings = g_listings;
        (void)sync;
    }
    int naiveListings = 0;
    {
        // No session or realtime override here: the repository and scheduler are called directly,
        // so no controller joins the requests together.
        ProviderContainer container;
        container.override(apiClientProvider, api);
        container.override(localNotificationServiceProvider,
                           std::shared_ptr<LocalNotificationService>(std::make_shared<FakeLocalNotificationService>()));
        const auto repository = container.read(reminderRepositoryProvider);
        const auto scheduler = container.read(reminderLocalSchedulerProvider);
        // Shared with the coroutines, so one still running after the wait gives up has a live
        // counter to raise.
        auto finished = std::make_shared<int>(0);
        g_listings = 0;
        std::vector<QCoro::Task<>> tasks;
        for (int i = 0; i < kEvents; ++i)
            tasks.push_back(listAndSchedule(repository, scheduler, finished));
        // Ends as soon as all 100 runs have finished, with ten seconds as the limit.
        waitFor([&] { return *finished == kEvents; }, 10000);
        naiveListings = g_listings;
    }
    figures.lower("100 reminder events: listings (one run, one re-run)", ourListings, "requests", 2);
    figures.lower("100 reminder events: listings, one run per event (naive)", naiveListings, "requests");
    figures.print();
    return 0;
}
