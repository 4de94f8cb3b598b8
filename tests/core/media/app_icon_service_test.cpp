/*
 * Checks how an accent and a light or dark appearance become an icon key, how a request to change
 * the icon reaches a host over a method channel, and when the silent sync skips a request. The
 * channel tests put a host, or none, on the kIcon channel, run the service's coroutines to their
 * end with runUntil, then compare the result, the calls the host counted or the captured log
 * lines. The service remembers tried looks in state that outlives a single test, so the fixture
 * clears it on both sides of each one.
 */
#include "core/media/app_icon_service.h"
#include "core/networking/latch.h"
#include "core/platform/platform_channels.h"
#include "support/fake_channels.h"
#include "support/log_capture.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kIcon = QStringLiteral("orvane/app_icon");

// The constructor body runs after channels is built and the destructor body before it is
// destroyed, so both resets happen while the registry exists.
class AppIconServiceTest : public ::testing::Test {
protected:
    AppIconServiceTest() { AppIconService::resetSyncState(); }
    ~AppIconServiceTest() override { AppIconService::resetSyncState(); }
    ScopedChannelRegistry channels;
};

TEST(AppIconKeyTest, KeysFollowAccentAndAppearance)
{
    EXPECT_EQ(AppIconService::iconKeyFor(AccentPreset::royal, Brightness::light), "AppIcon");
    EXPECT_EQ(AppIconService::iconKeyFor(AccentPreset::royal, Brightness::dark), "AppIcon_royal_dark");
    EXPECT_EQ(AppIconService::iconKeyFor(AccentPreset::coral, Brightness::dark), "AppIcon_coral_dark");
    EXPECT_EQ(AppIconService::iconKeyFor(AccentPreset::graphite, Brightness::light), "AppIcon_graphite_light");
    // A set counts a key shared by two looks once, so 24 stands for twelve accents with two keys
    // each and no clash.
    QSet<QString> keys;
    for (AccentPreset accent : AccentPreset::values()) {
        keys.insert(AppIconService::iconKeyFor(accent, Brightness::light));
        keys.insert(AppIconService::iconKeyFor(accent, Brightness::dark));
    }
    EXPECT_EQ(keys.size(), 24);
}

TEST_F(AppIconServiceTest, ApplySendsTheAccentAndReportsTheHostsStatus)
{
    FakeMethodChannel host(channels.registry, kIcon);
    // The handler captures answer by reference, so assigning to it later changes the host's reply
    // without registering again.
    QVariant answer = QVariantMap{{"status", "applied"}, {"message", "ok"}};
    host.on("setAppIcon", [&](const QVariantMap &) { return answer; });

    IconApplyResult r = runUntil(AppIconService::applyIcon(AccentPreset::royal, Brightness::dark));
    EXPECT_EQ(r.iconKey, "AppIcon_royal_dark");
    EXPECT_EQ(r.status, "applied");
    EXPECT_EQ(r.message, "ok");
    // royal's dark main tone is FF7257F6: the hook colour drops the alpha.
    EXPECT_EQ(host.calls().last().args,
              (QVariantMap{{"accentId", "royal"}, {"isDark", true}, {"hookHex", qint64(0x7257F6)}}));

    answer = QVariantMap{};
    r = runUntil(AppIconService::applyIcon(AccentPreset::sea, Brightness::light));
    EXPECT_EQ(r.status, "failed") << "no status counts as failed";
    EXPECT_EQ(host.calls().last().args.value("hookHex"), qint64(0x2F6BFF));

    // Registering the same method again replaces the handler above. The exception must come back
    // as a failed result with its message, not escape from applyIcon.
    host.on("setAppIcon",
            [](const QVariantMap &) -> QVariant { throw PlatformException("ICON", QStringLiteral("图标缺失")); });
    r = runUntil(AppIconService::applyIcon(AccentPreset::sea, Brightness::light));
    EXPECT_EQ(r.status, "failed");
    EXPECT_EQ(r.message, "图标缺失");
}

TEST_F(AppIconServiceTest, WithoutAHostIconsAreUnsupported)
{
    // Nothing is registered on the channel here. That is reported apart from "failed", and without
    // a message.
    const IconApplyResult r = runUntil(AppIconService::applyIcon(AccentPreset::mint, Brightness::dark));
    EXPECT_EQ(r.status, "unsupported");
    EXPECT_EQ(r.message, std::nullopt);
    const AppIconStatus s = runUntil(AppIconService::getStatus());
    EXPECT_FALSE(s.supported);
    EXPECT_FALSE(s.silentAutoSync);
    EXPECT_EQ(s.currentIcon, "AppIcon");
}

TEST_F(AppIconServiceTest, StatusTakesOnlyExactlyTrueFlags)
{
    FakeMethodChannel host(channels.registry, kIcon);
    // "true" is a string here. QVariant::toBool() would turn it into true, so the test shows that
    // the service checks the type as well.
    QVariant answer = QVariantMap{{"supported", true}, {"silentAutoSync", "true"}, {"currentIcon", "AppIcon_sky_dark"}};
    host.on("getStatus", [&](const QVariantMap &) { return answer; });
    AppIconStatus s = runUntil(AppIconService::getStatus());
    EXPECT_TRUE(s.supported);
    EXPECT_FALSE(s.silentAutoSync);
    EXPECT_EQ(s.currentIcon, "AppIcon_sky_dark");
    // An invalid QVariant instead of a map: the fields fall back to the values used without a
    // host.
    answer = QVariant();
    s = runUntil(AppIconService::getStatus());
    EXPECT_FALSE(s.supported);
    EXPECT_EQ(s.currentIcon, "AppIcon");
}

// A host whose setAppIcon answers only when released.
class SlowIconHost {
public:
    // The handler keeps a pointer to this object, so the host must stay in place and alive for as
    // long as calls can arrive.
    explicit SlowIconHost(ChannelRegistry &registry)
    {
        registry.setMethodHandler(
            kIcon, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
    }
    int calls = 0;
    QString status = QStringLiteral("applied");
    std::unique_ptr<Latch> release = std::make_unique<Latch>();

private:
    QCoro::Task<QVariant> handle(QString, QVariantMap)
    {
        // Counted before the wait, so a test can see a request that is still pending.
        ++calls;
        Latch *gate = release.get();
        // A latch that is already set will not fire again for this call, so waiting for the signal
        // would hang. Once released, the host answers later calls at once.
        if (!gate->isSet()) {
            auto opened = qCoro(gate, &Latch::fired);
            co_await opened;
        }
        co_return QVariantMap{{"status", status}};
    }
};

TEST_F(AppIconServiceTest, SilentSyncAppliesEachLookOnce)
{
    SlowIconHost host(channels.registry);
    // A QCoro task starts running when it is called, so this one is already waiting in the host
    // when the second call begins.
    auto first = AppIconService::syncSilentlyIfDesktop(AccentPreset::amber, Brightness::dark);
    auto second = AppIconService::syncSilentlyIfDesktop(AccentPreset::amber, Brightness::dark);
    // Finishing here, with the latch still closed, shows that the second call does not wait for
    // the first.
    runUntil(std::move(second));
    EXPECT_EQ(host.calls, 1) << "the look being applied right now is not applied again";
    host.release->set();
    runUntil(std::move(first));
    runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::amber, Brightness::dark));
    EXPECT_EQ(host.calls, 1) << "the look applied last is not applied again";

    runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::amber, Brightness::light));
    EXPECT_EQ(host.calls, 2);
}

int iconFailureLines(const LogCapture &log)
{
    int n = 0;
    // Each matching line adds one, however often the text occurs in it.
    for (const QString &line : log.texts())
        n += line.contains(QStringLiteral("应用图标同步失败"));
    return n;
}

// A look that could not be applied is logged once and not asked for again on
// every frame; other looks are still tried.
TEST_F(AppIconServiceTest, AFailedLookIsRememberedAndLoggedOnce)
{
    LogCapture log;
    SlowIconHost host(channels.registry);
    host.release->set();
    host.status = QStringLiteral("failed");
    for (int frame = 0; frame < 5; ++frame)
        runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::pink, Brightness::dark));
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(iconFailureLines(log), 1);

    host.status = QStringLiteral("unchanged");
    runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::pink, Brightness::light));
    runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::pink, Brightness::light));
    EXPECT_EQ(host.calls, 2) << "unchanged counts as applied";
    // Pink light succeeded in between, yet the failure of pink dark is still remembered: a success
    // does not clear it.
    runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::pink, Brightness::dark));
    EXPECT_EQ(host.calls, 2) << "the failed look is not tried again";

    // Only the reset makes the failed look eligible again, which takes the count from 2 to 3.
    AppIconService::resetSyncState();
    runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::pink, Brightness::dark));
    EXPECT_EQ(host.calls, 3);
}

TEST_F(AppIconServiceTest, WithoutAnIconServiceRebuildsNeitherRetryNorLogAgain)
{
    LogCapture log;
    for (int frame = 0; frame < 5; ++frame)
        runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::sky, Brightness::light));
    EXPECT_EQ(iconFailureLines(log), 1);
}

TEST_F(AppIconServiceTest, OtherFailuresAreRememberedLikeHostErrorsAndNeverThrow)
{
    LogCapture log;
    int calls = 0;
    // This lambda has no co_await or co_return, so it is no coroutine: it throws during the call
    // itself, before any task exists to carry the exception.
    channels.registry.setMethodHandler(kIcon, [&](QString, QVariantMap) -> QCoro::Task<QVariant> {
        ++calls;
        throw std::runtime_error("host crashed");
    });
    EXPECT_NO_THROW(runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::lime, Brightness::light)));
    EXPECT_NO_THROW(runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::lime, Brightness::light)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(iconFailureLines(log), 1);
    EXPECT_TRUE(log.anyContains(QStringLiteral("host crashed")));
}

} // namespace
