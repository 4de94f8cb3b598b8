/*
 * Checks the path from Qt's application state and window visibility to lifecycle states, and from
 * there to listener callbacks. A change of state is walked through its neighbours, and each step
 * calls its own callback before the general onStateChange. Most tests drive the state with
 * setOverride and time with a manual clock; the last one uses a real window.
 */
#include "core/platform_settings/application_lifecycle.h"

#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using S = LifecycleState;

TEST(LifecycleMapping, QtStateAndWindowsGiveTheState)
{
    struct Case {
        Qt::ApplicationState qt;
        bool onScreen;
        S expected;
    };
    // Suspended gives paused whatever the windows do, and Hidden gives hidden even with a window
    // on screen. An active or inactive application without a window on screen counts as hidden.
    const Case cases[] = {
        {Qt::ApplicationActive, true, S::resumed},    {Qt::ApplicationInactive, true, S::inactive},
        {Qt::ApplicationActive, false, S::hidden},    {Qt::ApplicationInactive, false, S::hidden},
        {Qt::ApplicationHidden, true, S::hidden},     {Qt::ApplicationSuspended, true, S::paused},
        {Qt::ApplicationSuspended, false, S::paused},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lifecycleStateFor(c.qt, c.onScreen), c.expected) << int(c.qt) << " " << c.onScreen;
}

TEST(LifecycleMapping, StepsPassEveryStateInBetween)
{
    // The states lie in the order resumed, inactive, hidden, paused. The steps leave out the
    // starting state and include the final one, so equal states give an empty list.
    EXPECT_EQ(lifecycleSteps(S::resumed, S::paused), (QList<S>{S::inactive, S::hidden, S::paused}));
    EXPECT_EQ(lifecycleSteps(S::paused, S::inactive), (QList<S>{S::hidden, S::inactive}));
    EXPECT_EQ(lifecycleSteps(S::inactive, S::resumed), (QList<S>{S::resumed}));
    EXPECT_TRUE(lifecycleSteps(S::hidden, S::hidden).isEmpty());
    EXPECT_EQ(lifecycleStateName(S::paused), QStringLiteral("paused"));
}

class ApplicationLifecycleTest : public ::testing::Test {
protected:
    // Declared before the lifecycle, so the clock is built first and destroyed last.
    test::ManualClock clock;
    ApplicationLifecycle lifecycle;
    QStringList log;

    // Writes each callback into the log in the order it arrives. The returned lambdas hold this,
    // so the listener must not outlive the fixture.
    LifecycleCallbacks recorder()
    {
        return LifecycleCallbacks{
            .onStateChange = [this](S s) { log << QStringLiteral("state:") + lifecycleStateName(s); },
            .onResume = [this] { log << QStringLiteral("resume"); },
            .onInactive = [this] { log << QStringLiteral("inactive"); },
            .onHide = [this] { log << QStringLiteral("hide"); },
            .onShow = [this](qint64 ms) { log << QStringLiteral("show:%1").arg(ms); },
            .onPause = [this] { log << QStringLiteral("pause"); },
            .onRestart = [this] { log << QStringLiteral("restart"); },
        };
    }
};

TEST_F(ApplicationLifecycleTest, ShowReportsHowLongTheAppWasHidden)
{
    // Set before the listener exists, so that reaching the starting state leaves nothing in the
    // log.
    lifecycle.setOverride(S::resumed);
    LifecycleListener listener(recorder(), lifecycle);

    lifecycle.setOverride(S::hidden);
    EXPECT_EQ(log, (QStringList{"inactive", "state:inactive", "hide", "state:hidden"}));
    ASSERT_TRUE(lifecycle.hiddenSinceMs().has_value());

    log.clear();
    clock.advance(31'000);
    lifecycle.setOverride(S::resumed);
    // onShow belongs to the step from hidden to inactive, so it comes before the resume, with the
    // 31'000 ms that the clock was advanced.
    EXPECT_EQ(log, (QStringList{"show:31000", "state:inactive", "resume", "state:resumed"}));
    EXPECT_FALSE(lifecycle.hiddenSinceMs().has_value());
    EXPECT_TRUE(lifecycle.isResumed());
}

TEST_F(ApplicationLifecycleTest, SuspensionCountsAsHiddenTime)
{
    lifecycle.setOverride(S::inactive);
    LifecycleListener listener(recorder(), lifecycle);
    // Passes through hidden on the way, and the hidden time starts there. Coming back from paused
    // to hidden does not restart it, so the show reports 5'000 + 2'500 = 7500.
    lifecycle.setOverride(S::paused);
    clock.advance(5'000);
    lifecycle.setOverride(S::hidden);
    clock.advance(2'500);
    lifecycle.setOverride(S::inactive);
    EXPECT_EQ(log, (QStringList{"hide", "state:hidden", "pause", "state:paused", "restart", "state:hidden", "show:7500",
                                "state:inactive"}));
}

TEST_F(ApplicationLifecycleTest, ObservableAndListenerRemoval)
{
    lifecycle.setOverride(S::resumed);
    QList<S> seen;
    const int token = lifecycle.state().subscribe([&](const S &s) { seen << s; });
    {
        // The inner scope ends the listener's life, and its destructor takes it off the lifecycle.
        LifecycleListener listener(recorder(), lifecycle);
        lifecycle.setOverride(S::inactive);
    }
    lifecycle.setOverride(S::resumed); // the listener is gone
    lifecycle.setOverride(S::resumed); // no change, no news
    lifecycle.state().unsubscribe(token);
    EXPECT_EQ(log, (QStringList{"inactive", "state:inactive"}));
    // Subscribing does not report the current state: the first value seen is inactive, not the
    // resumed set before.
    EXPECT_EQ(seen, (QList<S>{S::inactive, S::resumed}));
}

TEST_F(ApplicationLifecycleTest, AListenerMayRemoveAnotherWhileBeingTold)
{
    lifecycle.setOverride(S::resumed);
    int second = 0;
    int secondToken = 0;
    // Captures the token by reference because it gets its value only on the next line. The second
    // listener must stay silent even though it was registered when the change began.
    lifecycle.addListener({.onInactive = [&] { lifecycle.removeListener(secondToken); }});
    secondToken = lifecycle.addListener({.onInactive = [&] { ++second; }});
    lifecycle.setOverride(S::inactive);
    EXPECT_EQ(second, 0);
}

TEST(ApplicationLifecycleWindows, MinimisingTheOnlyWindowHidesTheApp)
{
    test::ManualClock clock;
    QWindow window;
    window.resize(200, 120);
    ApplicationLifecycle lifecycle;
    QStringList log;
    LifecycleListener listener({.onHide = [&] { log << QStringLiteral("hide"); },
                                .onShow = [&](qint64 ms) { log << QStringLiteral("show:%1").arg(ms); }},
                               lifecycle);

    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return lifecycle.state().value() != S::hidden; }));
    // Whether the shown window also gets the focus is up to the window system, so both states are
    // accepted.
    const S shown = lifecycle.state().value();
    EXPECT_TRUE(shown == S::resumed || shown == S::inactive) << lifecycleStateName(shown).toStdString();

    window.showMinimized();
    ASSERT_TRUE(test::waitUntil([&] { return lifecycle.state().value() == S::hidden; }));
    // The window changes are waited for in real time, but the hidden time is measured on the
    // manual clock and so is exactly 45'000.
    clock.advance(45'000);
    window.showNormal();
    ASSERT_TRUE(test::waitUntil([&] { return lifecycle.state().value() != S::hidden; }));
    window.hide();
    ASSERT_TRUE(test::waitUntil([&] { return lifecycle.state().value() == S::hidden; }));
    // The log begins with "hide": the window's first appearance reports no show.
    EXPECT_EQ(log, (QStringList{"hide", "show:45000", "hide"}));
}

} // namespace
} // namespace orvane
