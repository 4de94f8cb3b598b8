// The error toast's decision table and the undo snackbar, on a hand-moved clock.
#include "core/errors/api_exception.h"
#include "core/errors/client_errors.h"
#include "core/offline/offline_state.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/manual_clock.h"

#include <QJSEngine>
#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvane;
using namespace orvane::test;

namespace {

// The toast and snackbar keep static state, so both ends of a test reset it along with the offline
// flag; otherwise one test's toast or host count would reach the next. The overlay is attached and
// no host is, so toasts land in the overlay unless a test calls attachHost().
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrvaneToast::resetForTesting();
        OrvaneSnackbar::resetForTesting();
        OfflineState::markOnline();
        // Attached after the reset, because with neither an overlay nor a host show() displays
        // nothing.
        OrvaneToast::attachOverlay();
        OrvaneSnackbar::attachOverlay();
    }
    void TearDown() override
    {
        OrvaneToast::resetForTesting();
        OrvaneSnackbar::resetForTesting();
        OfflineState::markOnline();
    }
    // Reads the overlay's toast only. It is also empty while a host draws a toast inline, so a
    // test with a host has to look at activeToast() as well.
    static std::optional<OrvaneToastPayload> shown() { return OrvaneToast::overlayToast(); }

    // As a fixture member it is built before SetUp() and destroyed after TearDown(), so both
    // resets run while the hand-moved clock exists.
    ManualClock clock;
};

struct ToneCase {
    OrvaneTone tone;
    bool displayed;
};

TEST_F(ToastTest, OnlyTheErrorToneIsDisplayedAndOtherTonesLeaveTheCurrentToastAlone)
{
    const ToneCase cases[] = {
        {OrvaneTone::iris, false}, {OrvaneTone::aqua, false}, {OrvaneTone::neutral, false}, {OrvaneTone::coral, true}};
    for (const ToneCase &c : cases) {
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        // Compared as a difference, so the check does not depend on where the counter starts.
        // Coral adds 1 and the other three tones add 0.
        const int before = OrvaneToast::sequenceCounter();
        OrvaneToast::show(QStringLiteral("消息"), std::nullopt, c.tone);
        EXPECT_EQ(shown().has_value(), c.displayed) << int(c.tone);
        EXPECT_EQ(OrvaneToast::sequenceCounter(), before + (c.displayed ? 1 : 0)) << int(c.tone);
    }

    // A toast on screen stays through success and neutral notices until its own timer.
    OrvaneToast::show(QStringLiteral("出错了"), std::nullopt, OrvaneTone::coral);
    clock.advance(1000);
    OrvaneToast::show(QStringLiteral("已保存"), std::nullopt, OrvaneTone::aqua);
    OrvaneToast::show(QStringLiteral("没有需要保存的修改。"), std::nullopt, OrvaneTone::neutral);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->message, u"出错了");
    // The toast went up at 0 and 1000 ms have passed, so this reaches 2499 and the next step 2500,
    // when it goes. Had the aqua or neutral call restarted the timer at 1000, the toast would
    // still be there at 2500.
    clock.advance(1499);
    EXPECT_TRUE(shown());
    clock.advance(1);
    EXPECT_FALSE(shown());
}

TEST_F(ToastTest, ErrorsBecomeAMessageWithACodeLine)
{
    // An empty message means the exact wording is not pinned; the loop then only asks for some
    // text.
    struct Case {
        std::exception_ptr error;
        QString message;
        QString detail;
    };
    // The two differ only in the request id. With it the detail reads code, dot, id; without it
    // the separator goes too.
    const ApiException withId(QStringLiteral("NOT_FOUND"), QStringLiteral("gone"), 404, QStringLiteral("req-7"));
    const ApiException withoutId(QStringLiteral("NOT_FOUND"), QStringLiteral("gone"), 404);
    const Case cases[] = {
        {std::make_exception_ptr(withId), withId.userMessage(), QStringLiteral("错误码 NOT_FOUND · req-7")},
        {std::make_exception_ptr(withoutId), withoutId.userMessage(), QStringLiteral("错误码 NOT_FOUND")},
        // A known client failure is mapped to its code.
        {std::make_exception_ptr(FileSystemException(QStringLiteral("disk full"), QStringLiteral("/x"))), QString(),
         QStringLiteral("错误码 CLIENT_STORAGE_FAILED")},
        // Anything else: the description and the type's name.
        {std::make_exception_ptr(std::logic_error("boom")), QString(), QStringLiteral("异常类型 std::logic_error")},
    };
    for (const Case &c : cases) {
        // No reset is needed between cases, since each coral toast replaces the last. The four
        // details all differ, so a toast left over from the previous case would fail the detail
        // check.
        OrvaneToast::error(c.error);
        ASSERT_TRUE(shown());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown()->message, c.message);
        }
        EXPECT_FALSE(shown()->message.isEmpty());
        // A missing detail compares as an empty string and fails the expectation instead of
        // reading an empty optional.
        EXPECT_EQ(shown()->detail.value_or(QString()), c.detail);
        EXPECT_EQ(shown()->tone, OrvaneTone::coral);
    }
    // The description of a foreign error carries no secret.
    OrvaneToast::error(std::make_exception_ptr(std::runtime_error("GET https://h/x?token=abc123 failed")));
    ASSERT_TRUE(shown());
    EXPECT_FALSE(shown()->message.contains(u"abc123")) << shown()->message.toStdString();
}

TEST_F(ToastTest, ScriptErrorsNameTheirType)
{
    QJSEngine engine;
    // The script creates the error without throwing it, so evaluate() returns the error object as
    // an ordinary value. The message and the type name are then both taken from that object.
    OrvaneToast::instance()->errorFromScript(engine.evaluate(QStringLiteral("new TypeError('x is undefined')")));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->message, u"x is undefined");
    EXPECT_EQ(shown()->detail, u"异常类型 TypeError");
}

TEST_F(ToastTest, NetworkFailuresAreSilentWhileOfflineOnly)
{
    const ApiException network(QStringLiteral("NETWORK_REFUSED"), QStringLiteral("refused"), std::nullopt, std::nullopt,
                               std::nullopt, true);
    // Put up before going offline, so that a swallowed error can be seen neither to replace nor to
    // clear what is on screen.
    OrvaneToast::show(QStringLiteral("earlier"), std::nullopt, OrvaneTone::coral);
    OfflineState::markOffline();
    OrvaneToast::error(network);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->message, u"earlier") << "the current toast stays";

    // Offline, but not a network failure: shown.
    OrvaneToast::error(ApiException(QStringLiteral("OFFLINE_READ_ONLY"), QString()));
    // This exception has an empty message and no request id, so the detail is the code alone.
    EXPECT_EQ(shown()->detail, u"错误码 OFFLINE_READ_ONLY");

    // Online again, the network failure is shown.
    OfflineState::markOnline();
    OrvaneToast::error(network);
    EXPECT_EQ(shown()->detail, u"错误码 NETWORK_REFUSED");
}

TEST_F(ToastTest, ANewToastReplacesTheOldOneAndGetsItsFullTime)
{
    OrvaneToast::show(QStringLiteral("一"), std::nullopt, OrvaneTone::coral);
    // Both toasts carry the same text, so only the sequence number can tell them apart.
    const int first = shown()->sequence;
    clock.advance(2000);
    OrvaneToast::show(QStringLiteral("一"), std::nullopt, OrvaneTone::coral);
    EXPECT_GT(shown()->sequence, first) << "the same message replays its entrance";
    // Now at 4000. The first toast's timer would have run out at 2500, so being visible here shows
    // that it was cancelled; the second, shown at 2000, ends at 4500.
    clock.advance(2000);
    EXPECT_TRUE(shown());
    clock.advance(500);
    EXPECT_FALSE(shown());
}

TEST_F(ToastTest, HostsDrawToastsInlineAndTheOverlayTeardownForgetsItsEntry)
{
    // A toast already in the overlay stays there when a host attaches.
    OrvaneToast::show(QStringLiteral("overlay"), std::nullopt, OrvaneTone::coral);
    // Attaching a host changes where the next toast goes and does not move the current one, so
    // activeToast() stays empty.
    OrvaneToast::attachHost();
    EXPECT_TRUE(shown());
    EXPECT_FALSE(OrvaneToast::activeToast().value());
    // The next goes to the host.
    OrvaneToast::show(QStringLiteral("inline"), std::nullopt, OrvaneTone::coral);
    // Showing inline also clears the older overlay toast, so the two are not on screen together.
    EXPECT_FALSE(shown());
    ASSERT_TRUE(OrvaneToast::activeToast().value());
    EXPECT_EQ(OrvaneToast::activeToast().value()->message, u"inline");
    // The last host leaving dismisses the inline toast; extra detaches change nothing.
    OrvaneToast::detachHost();
    EXPECT_FALSE(OrvaneToast::activeToast().value());
    // One detach too many leaves the count at 0, not -1, so a later attach still counts as the
    // first host.
    OrvaneToast::detachHost();
    EXPECT_EQ(OrvaneToast::hostCount(), 0);

    // Without overlay and host nothing shows, but the counter moves and no timer is left.
    OrvaneToast::show(QStringLiteral("x"), std::nullopt, OrvaneTone::coral);
    // With the host gone, "x" went to the overlay and started a timer; the teardown has to drop
    // both.
    OrvaneToast::detachOverlay();
    EXPECT_FALSE(shown());
    const int counter = OrvaneToast::sequenceCounter();
    OrvaneToast::show(QStringLiteral("nowhere"), std::nullopt, OrvaneTone::coral);
    EXPECT_FALSE(shown());
    EXPECT_EQ(OrvaneToast::sequenceCounter(), counter + 1);
    // Covers both the timer of the toast that was torn down and the toast that had nowhere to go,
    // which must not start one.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ToastTest, SnackbarLivesFourSecondsAndUndoRunsAfterTheBarIsGone)
{
    auto *bar = OrvaneSnackbar::instance();
    int undone = 0;
    // Starts as true, so a false at the end can only have been written by the callback. The
    // callbacks capture locals by reference and must not run after the test body.
    bool visibleDuringUndo = true;
    OrvaneSnackbar::show(QStringLiteral("已删除"), [&] {
        ++undone;
        visibleDuringUndo = bar->visible();
    });
    EXPECT_TRUE(bar->visible());
    clock.advance(3999);
    EXPECT_TRUE(bar->visible());
    // Reaches exactly 4000 ms, the end of the bar's time. The callback is dropped here without
    // being run.
    clock.advance(1);
    EXPECT_FALSE(bar->visible());
    EXPECT_EQ(undone, 0) << "the timer never undoes";

    OrvaneSnackbar::show(QStringLiteral("已归档"), [&] {
        ++undone;
        visibleDuringUndo = bar->visible();
    });
    // The bar hides first and then calls back, so an undo that shows a new snackbar is not hidden
    // again by the old one.
    OrvaneSnackbar::undo();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(visibleDuringUndo);
    OrvaneSnackbar::undo();
    EXPECT_EQ(undone, 1) << "a gone bar has nothing to undo";
}

TEST_F(ToastTest, ASecondSnackbarDropsTheFirstUndoAndRunsItsOwnFullTime)
{
    auto *bar = OrvaneSnackbar::instance();
    int first = 0;
    int second = 0;
    OrvaneSnackbar::show(QStringLiteral("一"), [&] { ++first; });
    clock.advance(3000);
    OrvaneSnackbar::show(QStringLiteral("二"), [&] { ++second; });
    // This is 6999 ms after the first bar and 3999 after the second. A timer left from the first
    // would have hidden the bar at 4000, that is 1000 ms into the second.
    clock.advance(3999);
    EXPECT_TRUE(bar->visible());
    EXPECT_EQ(bar->message(), u"二");
    OrvaneSnackbar::undo();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Without a root overlay nothing changes.
    OrvaneSnackbar::detachOverlay();
    // The undo above has already hidden the bar, so visible() would turn true only if this call
    // were accepted.
    OrvaneSnackbar::show(QStringLiteral("三"), [] {});
    EXPECT_FALSE(bar->visible());
}

} // namespace
