// The application's look over the appearance preferences, with the process
// clock replaced by a manual one.
#include "app/app_appearance.h"
#include "core/media/app_icon_service.h"
#include "core/platform/platform_channels.h"
#include "core/providers/ui_providers.h"
#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/appearance/accent_preset_controller.h"
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "shared/design/appearance/design_providers.h"
#include "shared/design/vurire_colors.h"
#include "support/fake_channels.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/scoped_time_zone.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// 2026-05-29 00:00 in Shanghai (UTC+8, no daylight saving).
constexpr qint64 kMidnight = 1779984000;

// dayOffset counts whole days after kMidnight: localTime(7, 0, 1) is 86400 + 25200 = 111600
// seconds later, which is 07:00 on the following day.
Clock::TimePoint localTime(int hour, int minute, int dayOffset = 0)
{
    return Clock::TimePoint(std::chrono::seconds(kMidnight + dayOffset * 86400 + hour * 3600 + minute * 60));
}

// Builds the look over a temporary home, a fixed time zone and a manual clock, so that the tests
// decide the time, the lifecycle and the platform's brightness. appearance is declared last and
// built over the members above it, so it is also the first to be destroyed.
class AppAppearanceTest : public ::testing::Test {
protected:
    AppAppearanceTest()
    {
        // Values from the shell that runs the tests must not carry over into them.
        qunsetenv("ORVANE_CLIENT_THEME");
        qunsetenv("ORVANE_CLIENT_ACCENT");
        // Both are set to a known state here, so a test that overrides one later makes a real
        // change.
        lifecycle.setOverride(LifecycleState::resumed);
        platform.overrideBrightness(PlatformBrightness::light);
        AppIconService::resetSyncState();
    }
    ~AppAppearanceTest() override
    {
        // The look goes before the global values below are put back, so it is no longer alive when
        // they change.
        appearance.reset();
        // The mode, the card opacity and the two styles belong to the process, not the fixture,
        // and would otherwise carry over into the next test.
        ambientBackdropMode().set(AmbientBackdropMode::off);
        AppV2Palette::setCardOpacity(1.0);
        VurireColors::lightStyle = QStringLiteral("day");
        VurireColors::darkStyle = QStringLiteral("night");
        AppIconService::resetSyncState();
        // Members are destroyed after this body, so the temporary home still exists while the
        // preferences are flushed.
        UiPrefs::flush();
    }

    // Starts the app's look at a local time with the given preference file.
    void start(Clock::TimePoint now, const QByteArray &prefs = {})
    {
        // The time and the preference file are in place before the look is built, because the
        // tests check its first state straight after start(). Empty prefs leave the file
        // unwritten.
        clock.setWallTime(now);
        if (!prefs.isEmpty())
            test::writeFile(home.appDir() + QStringLiteral("/ui_prefs.json"), prefs);
        registerUiProviders(container.registry());
        registerDesignProviders(container.registry());
        appearance =
            std::make_unique<AppAppearance>(container, platform, lifecycle, [this](AccentPreset a, Brightness b) {
                // Icon requests are collected in a list, in order, instead of going to the icon
                // service.
                icons.push_back({a, b});
            });
    }
    void advanceTo(Clock::TimePoint t)
    {
        // The clock moves by a difference, so t has to lie ahead of the current time: from 21:45
        // to 21:59:59 it advances 899000 ms.
        clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(t - clock.now()).count());
    }
    bool dark() const { return appearance->dark(); }
    bool paletteDark() const { return AppV2Palette::current().value().isDark(); }

    test::TempHome home;
    test::ScopedTimeZone zone{"Asia/Shanghai"};
    test::ManualClock clock;
    ApplicationLifecycle lifecycle;
    PlatformAppearance platform;
    ProviderContainer container;
    std::vector<std::pair<AccentPreset, Brightness>> icons;
    std::unique_ptr<AppAppearance> appearance;
};

// Minutes count from midnight: 1320 is 22:00 and 420 is 07:00. The end is smaller than the start,
// so the window runs over midnight.
const QByteArray kNight2200 = R"({"nightMode":{"enabled":true,"startMinutes":1320,"endMinutes":420}})";

TEST_F(AppAppearanceTest, TurnsDarkAtTheStartMinuteAndLightAtTheEnd)
{
    start(localTime(21, 45), kNight2200);
    EXPECT_FALSE(dark());
    EXPECT_FALSE(paletteDark());
    ASSERT_TRUE(appearance->nightTimerDue());
    // At 21:45 the next half-hour mark and the start of the window are the same moment; the next
    // test pulls them apart.
    EXPECT_EQ(*appearance->nightTimerDue(), localTime(22, 0));

    advanceTo(localTime(21, 59) + 59s);
    EXPECT_FALSE(dark());
    advanceTo(localTime(22, 0));
    EXPECT_TRUE(dark()) << "dark at 22:00 without anyone acting";
    EXPECT_TRUE(paletteDark());
    EXPECT_EQ(*appearance->nightTimerDue(), localTime(22, 30)) << "the next half hour comes before 07:00";

    // The jump crosses midnight and the half-hour marks from 22:30 to 06:30. From 06:59 the next
    // mark and the window's end are both 07:00.
    advanceTo(localTime(6, 59, 1));
    EXPECT_TRUE(dark());
    EXPECT_EQ(*appearance->nightTimerDue(), localTime(7, 0, 1));
    advanceTo(localTime(7, 0, 1));
    EXPECT_FALSE(dark());
    EXPECT_EQ(clock.activeTimerCount(), 1) << "one night timer, never a second";
}

TEST_F(AppAppearanceTest, AHalfHourMarkBeforeTheBoundaryChecksAndWaitsAgain)
{
    // 1330 is 22:10, a start between two half-hour marks. From 21:50 the timer is due at the 22:00
    // mark first, then at 22:10, which comes before the 22:30 mark.
    start(localTime(21, 50), R"({"nightMode":{"enabled":true,"startMinutes":1330,"endMinutes":420}})");
    EXPECT_EQ(*appearance->nightTimerDue(), localTime(22, 0));
    advanceTo(localTime(22, 0));
    EXPECT_FALSE(dark()) << "22:00 changes nothing";
    EXPECT_EQ(*appearance->nightTimerDue(), localTime(22, 10));
    advanceTo(localTime(22, 10));
    EXPECT_TRUE(dark());
}

TEST_F(AppAppearanceTest, AWindowWithEqualEndsIsAlwaysDarkAndSchedulesNothing)
{
    // Both ends are 08:00, so noon would be light if equal ends meant an empty window. With no
    // boundary to wait for, no timer is needed either.
    start(localTime(12, 0), R"({"nightMode":{"enabled":true,"startMinutes":480,"endMinutes":480}})");
    EXPECT_TRUE(dark());
    EXPECT_FALSE(appearance->nightTimerDue());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(AppAppearanceTest, OutOfTheForegroundNoTimerRunsAndTheReturnReEvaluates)
{
    // Capturing starts before the look is built, so the lifecycle changes made below fall within
    // it.
    test::LogCapture log;
    start(localTime(21, 45), kNight2200);
    lifecycle.setOverride(LifecycleState::inactive);
    EXPECT_FALSE(appearance->nightTimerDue());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // This passes the 22:00 start with no timer running, so nothing can turn the look dark until
    // the application returns.
    advanceTo(localTime(22, 20));
    EXPECT_FALSE(dark()) << "the brightness stays while another application has the focus";

    lifecycle.setOverride(LifecycleState::resumed);
    EXPECT_TRUE(dark()) << "re-evaluated at once on return";
    EXPECT_EQ(*appearance->nightTimerDue(), localTime(22, 30));
    EXPECT_TRUE(log.anyContains(QStringLiteral("应用生命周期 inactive")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("应用生命周期 resumed")));
}

TEST_F(AppAppearanceTest, TheScheduleOverridesTheThemeModeAndTheModeReturnsWhenItGoesOff)
{
    // 23:00 lies inside the window while the stored mode is light, so a dark result can come from
    // the schedule alone.
    start(localTime(23, 0),
          R"({"themeMode":"light","nightMode":{"enabled":true,"startMinutes":1320,"endMinutes":420}})");
    EXPECT_TRUE(dark());
    container.notifier(nightModeSettingsProvider)->setEnabled(false);
    EXPECT_FALSE(dark()) << "back to the stored light mode at once";
    EXPECT_FALSE(appearance->nightTimerDue());
    EXPECT_EQ(clock.activeTimerCount(), 0);

    container.notifier(themeModeProvider)->setMode(ThemeMode::system);
    // The fixture set the platform to light, so this is a change the look has to pick up while it
    // is running.
    platform.overrideBrightness(PlatformBrightness::dark);
    EXPECT_TRUE(dark()) << "system follows the platform without a restart";
    platform.overrideBrightness(PlatformBrightness::light);
    EXPECT_FALSE(dark());
    container.notifier(themeModeProvider)->setMode(ThemeMode::dark);
    EXPECT_TRUE(dark());
}

TEST_F(AppAppearanceTest, CardsAreOpaqueWhileTheBackdropIsOff)
{
    // The file stores an opacity but no backdrop mode, so the 0.6 is held back until a backdrop is
    // switched on.
    start(localTime(12, 0), R"({"cardOpacity":0.6})");
    EXPECT_EQ(AppV2Palette::cardOpacity(), 1.0);
    EXPECT_EQ(AppV2Palette::current().value().card.alpha(), AppV2Palette::of(Brightness::light).card.alpha());
    // The opaque alpha is taken from the palette itself rather than written as a number, and
    // serves as the reference for both comparisons below.
    const int opaque = AppV2Palette::current().value().card.alpha();

    container.notifier(ambientBackdropProvider)->set(AmbientBackdropMode::home);
    EXPECT_DOUBLE_EQ(AppV2Palette::cardOpacity(), 0.6);
    EXPECT_LT(AppV2Palette::current().value().card.alpha(), opaque) << "the palette was made after the factor";
    container.notifier(cardOpacityProvider)->set(0.8);
    EXPECT_DOUBLE_EQ(AppV2Palette::cardOpacity(), 0.8);
    // The stored 0.8 stays in the preference; switching the backdrop off makes the cards opaque
    // without touching it.
    container.notifier(ambientBackdropProvider)->set(AmbientBackdropMode::off);
    EXPECT_EQ(AppV2Palette::cardOpacity(), 1.0);
    EXPECT_EQ(AppV2Palette::current().value().card.alpha(), opaque);
}

TEST_F(AppAppearanceTest, TheAccentAndBrightnessReachThePaletteAndTheIcon)
{
    start(localTime(12, 0), R"({"accentPreset":"coral"})");
    // The icon is asked for after the current turn, so the list is filled once the queued events
    // have run. The first look counts as a request too.
    QCoreApplication::processEvents();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons.back(), std::make_pair(AccentPreset(AccentPreset::coral), Brightness::light));
    EXPECT_EQ(AppV2Palette::current().value().accentPreset, AccentPreset::coral);

    // Several changes within one turn ask once, after the turn, for the final look.
    container.notifier(accentPresetProvider)->setPreset(AccentPreset::mint);
    container.notifier(themeModeProvider)->setMode(ThemeMode::dark);
    QCoreApplication::processEvents();
    // Two preferences changed but one request was added: 2 in the list, not 3.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons.back(), std::make_pair(AccentPreset(AccentPreset::mint), Brightness::dark));
    EXPECT_EQ(AppV2Palette::current().value().accentPreset, AccentPreset::mint);
    EXPECT_TRUE(paletteDark());
}

// With the real icon service behind it: a change of look calls the host
// once; rebuilds without a change do not call it again.
TEST_F(AppAppearanceTest, TheIconChannelIsCalledOncePerChangeOfLook)
{
    test::ScopedChannelRegistry channels;
    // The fake host is in place before the look is built, because the first look already makes a
    // call.
    test::FakeMethodChannel host(channels.registry, AppIconService::channelName());
    host.on("setAppIcon", [](const QVariantMap &) { return QVariantMap{{"status", "applied"}}; });
    clock.setWallTime(localTime(12, 0));
    registerUiProviders(container.registry());
    registerDesignProviders(container.registry());
    // start() is not used here because it passes the recording callback; without that argument the
    // request goes on to the icon service.
    appearance = std::make_unique<AppAppearance>(container, platform, lifecycle);
    test::runFor(20);
    EXPECT_EQ(host.calls().size(), 1);

    container.notifier(cardOpacityProvider)->set(0.7); // rebuilds, same look
    // Asks for a new evaluation outright. The accent and the brightness are the same as before, so
    // the count has to stay at 1.
    appearance->evaluate();
    test::runFor(20);
    EXPECT_EQ(host.calls().size(), 1);

    // This changes the brightness and leaves the accent alone, which is enough for a second call.
    container.notifier(themeModeProvider)->setMode(ThemeMode::dark);
    test::runFor(20);
    ASSERT_EQ(host.calls().size(), 2);
    EXPECT_EQ(host.calls().last().args.value("isDark"), true);
}

} // namespace
} // namespace orvane
