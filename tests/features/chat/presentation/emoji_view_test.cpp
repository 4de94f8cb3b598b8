/*
 * Exercises EmojiView without QML: views are built in C++, placed in a window and played against a
 * manual clock, so a play advances only when a test moves the clock. Loading is asynchronous and
 * is waited for with loaded(). Plays draw on a budget of units, SpriteBudget::active, that is
 * global and shared with the sprites, so the fixture zeroes it before each test and checks
 * afterwards that every unit came back. Several tests set the budget by hand to simulate other
 * holders and must then put it back to zero themselves.
 */
#include "features/chat/application/emoji/motion_plays.h"
#include "features/chat/presentation/emoji/emoji_view.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/sprite/orvane_sprite.h"
#include "shared/design/sprite/sprite_budget.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvane::chat {
namespace {

class EmojiViewTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first window exists. The window is a member of
    // the fixture, so SetUp() would already be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        SpriteBudget::active = 0;
        // The handler captures this fixture, so TearDown() must remove it before the fixture goes
        // away.
        Haptics::setHandler([this](Haptics::Kind kind) { haptics.push_back(kind); });
        window.resize(600, 400);
        window.show();
    }

    void TearDown() override
    {
        // The views go first: destroying them ends any running plays and returns their units,
        // which the count at the end relies on.
        views.clear();
        Haptics::setHandler({});
        AmbientMotion::setPlatformDisablesAnimations(false);
        EmojiView::setAssetRoot(QStringLiteral(":/"));
        EXPECT_EQ(activeMotionPlays(), 0) << "every unit came back";
    }

    // Returns a pointer that the views vector owns, valid until views.clear(). The properties are
    // set before componentComplete(), so the view starts with its full setup, as it would when
    // created from QML.
    EmojiView *add(const char *key, bool autoplay = false, bool interactive = false, double size = 48)
    {
        auto view = std::make_unique<EmojiView>();
        view->setEmojiKey(QString::fromLatin1(key));
        view->setViewSize(size);
        view->setAutoplay(autoplay);
        view->setInteractive(interactive);
        view->setParentItem(window.contentItem());
        // No QML engine completes these views, so the test does it. The call goes through the
        // interface because QQuickItem keeps its own override protected.
        static_cast<QQmlParserStatus &>(*view).componentComplete();
        views.push_back(std::move(view));
        return views.back().get();
    }
    // Also true for a view that failed to load, so a caller that cares must still ask isLoaded()
    // or hasFailed().
    static bool loaded(EmojiView *view)
    {
        return test::waitUntil([view] { return view->isLoaded() || view->hasFailed(); });
    }
    // Runs the clock past one whole play.
    void finishRuns(qint64 ms = 2000)
    {
        // Moves in steps of 8 ms, 250 of them by default, so that animations see a run of frames
        // and not a single jump.
        for (qint64 t = 0; t < ms; t += 8)
            clock.advance(8);
    }

    test::ManualClock clock;
    QQuickWindow window;
    std::vector<Haptics::Kind> haptics;
    std::vector<std::unique_ptr<EmojiView>> views;
};

// Follows the count from 10 through a refused autoplay and a tap that goes over the limit to 11,
// then back to 0. The limit thus holds back plays that start by themselves but not the user's.
TEST_F(EmojiViewTest, AtMostTenPlaysStartOnTheirOwnAndATapAlwaysPlays)
{
    std::vector<EmojiView *> playing;
    for (int i = 0; i < 10; ++i)
        playing.push_back(add("e:fire", true));
    for (EmojiView *view : playing) {
        ASSERT_TRUE(loaded(view));
        ASSERT_TRUE(view->isLoaded()) << "the generated animation loads";
    }
    EXPECT_EQ(activeMotionPlays(), 10);

    // An eleventh autoplay is refused, not queued.
    EmojiView *late = add("e:clap", true, true);
    ASSERT_TRUE(loaded(late));
    EXPECT_FALSE(late->isPlaying());
    EXPECT_EQ(late->progress(), late->restProgress());
    EXPECT_EQ(activeMotionPlays(), 10);

    // A tap plays regardless and counts.
    late->tap();
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(activeMotionPlays(), 11);
    // Ten autoplays have started by now, yet only the tap gave haptic feedback.
    EXPECT_EQ(haptics, std::vector{Haptics::Kind::selectionClick});

    // Tapping again during the play restarts it without a second unit.
    clock.advance(400);
    // Shows that the play has moved on, so the 0.0 after the second tap is a real restart.
    EXPECT_GT(late->progress(), 0.1);
    late->tap();
    EXPECT_EQ(late->progress(), 0.0);
    EXPECT_EQ(activeMotionPlays(), 11);

    finishRuns();
    EXPECT_EQ(activeMotionPlays(), 0);
    EXPECT_FALSE(late->isPlaying());
    EXPECT_EQ(late->progress(), late->restProgress()) << "back on the rest frame";

    // The budget is the mascot's too: a mascot holding a unit counts here.
    SpriteBudget::active = kMotionPlayLimit;
    // No view is playing now; the units set by hand are enough to have this autoplay refused.
    EmojiView *refused = add("e:rocket", true);
    ASSERT_TRUE(loaded(refused));
    EXPECT_FALSE(refused->isPlaying());
    // No view owns these units, so none would return them, and TearDown() would find the count
    // above zero.
    SpriteBudget::active = 0;
}

TEST_F(EmojiViewTest, DestroyedMidPlayGivesItsUnitBackOnce)
{
    EmojiView *view = add("e:joy", true);
    ASSERT_TRUE(loaded(view));
    ASSERT_TRUE(view->isPlaying());
    EXPECT_EQ(activeMotionPlays(), 1);
    clock.advance(300);
    // Destroys the view 300 ms into its play, when it still holds its unit.
    views.clear();
    EXPECT_EQ(activeMotionPlays(), 0);
    finishRuns(); // nothing left to end
    EXPECT_EQ(activeMotionPlays(), 0);

    // A unit is never given back twice.
    MotionPlayUnit unit;
    // Starting from 3 makes a double return visible: acquiring gives 4, the first release 3, and a
    // second one that counted would give 2.
    SpriteBudget::active = 3;
    ASSERT_TRUE(unit.acquire(false));
    unit.release();
    unit.release();
    EXPECT_EQ(activeMotionPlays(), 3);
    SpriteBudget::active = 0;
}

TEST_F(EmojiViewTest, RestFramesAndPlaysThatWaitForTheAnimation)
{
    EmojiView *broken = add("e:broken_heart");
    EmojiView *plain = add("e:red_heart");
    ASSERT_TRUE(loaded(broken));
    ASSERT_TRUE(loaded(plain));
    // The rest frame depends on the emoji: this one rests halfway through its animation, the plain
    // heart on its first frame.
    EXPECT_DOUBLE_EQ(broken->restProgress(), 0.5);
    EXPECT_DOUBLE_EQ(broken->progress(), 0.5);
    EXPECT_DOUBLE_EQ(plain->progress(), 0.0);
    EXPECT_GT(broken->durationMs(), 0);
    // The generated animation rests on a frame that shows the glyph whole:
    // more of it is drawn than on its first frame.
    auto drawn = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qAlpha(image.pixel(x, y)) > 0;
        return n;
    };
    // Measured before any play starts, while the view still shows its rest frame.
    const int atRest = drawn(broken->shownImage());
    broken->tap(); // not interactive: nothing
    EXPECT_FALSE(broken->isPlaying());
    broken->setInteractive(true);
    broken->tap();
    // The clock is not advanced here, so the play stays on its first frame while the wait lets the
    // view take up its animation and paint.
    ASSERT_TRUE(test::waitUntil([&] { return broken->progress() == 0.0 && !broken->shownImage().isNull(); }));
    ASSERT_TRUE(test::waitUntil([&] { return drawn(broken->shownImage()) < atRest; }))
        << "the first frame is smaller than the rest frame";
    finishRuns();

    // A request before the load is an ordinary play once loaded, which the budget can refuse.
    SpriteBudget::active = kMotionPlayLimit;
    auto early = std::make_unique<EmojiView>();
    early->setEmojiKey("e:wave");
    early->setParentItem(window.contentItem());
    static_cast<QQmlParserStatus &>(*early).componentComplete();
    // Asked for before the load has finished, so the view has to remember the request, and the
    // budget is full when its turn comes.
    early->play(true);
    ASSERT_TRUE(loaded(early.get()));
    EXPECT_FALSE(early->isPlaying()) << "refused at 10 like any other play";
    SpriteBudget::active = 0;
    auto early2 = std::make_unique<EmojiView>();
    early2->setEmojiKey("e:wave");
    early2->setParentItem(window.contentItem());
    static_cast<QQmlParserStatus &>(*early2).componentComplete();
    early2->play(false);
    ASSERT_TRUE(loaded(early2.get()));
    // With units free, the same kind of early request starts by itself once the animation is
    // there.
    EXPECT_TRUE(early2->isPlaying());
    finishRuns();
}

TEST_F(EmojiViewTest, AViewAtRestHoldsOnlyItsRestFrameAndTakesItsAnimationUpToPlay)
{
    // Views of other cases may still be letting theirs go: this case adds none.
    const int before = EmojiView::animationsHeld();
    std::vector<EmojiView *> hearts;
    for (int i = 0; i < 3; ++i)
        hearts.push_back(add("e:red_heart", false, true));
    EmojiView *fire = add("e:fire");
    for (EmojiView *view : {hearts[0], hearts[1], hearts[2], fire})
        ASSERT_TRUE(loaded(view));
    // Compared with "at most" because leftovers from earlier tests, counted in before, may be let
    // go in the meantime.
    ASSERT_TRUE(test::waitUntil([&] { return EmojiView::animationsHeld() <= before; }))
        << "a screen of emoji at rest holds no animation";
    for (EmojiView *view : {hearts[0], hearts[1], hearts[2], fire}) {
        EXPECT_FALSE(view->holdsAnimation());
        EXPECT_FALSE(view->shownImage().isNull()) << "its rest frame stays";
    }

    // A play takes it up while it runs.
    hearts[0]->tap();
    hearts[1]->tap();
    ASSERT_TRUE(test::waitUntil([&] { return hearts[0]->holdsAnimation() && hearts[1]->holdsAnimation(); }));
    // Both playing hearts have the same key, so the total is only required to reach one, while
    // each view is asked separately above whether it holds its animation.
    EXPECT_GE(EmojiView::animationsHeld(), 1);
    EXPECT_FALSE(hearts[2]->holdsAnimation());
    finishRuns();
    ASSERT_TRUE(test::waitUntil([&] { return !hearts[0]->holdsAnimation() && !hearts[1]->holdsAnimation(); }));
    EXPECT_DOUBLE_EQ(hearts[0]->progress(), hearts[0]->restProgress());
    EXPECT_TRUE(test::waitUntil([&] { return EmojiView::animationsHeld() <= before; }));

    // A new size at rest paints its rest frame again from the animation, then lets it go.
    const QImage small = fire->shownImage();
    fire->setViewSize(96);
    ASSERT_TRUE(test::waitUntil([&] { return fire->shownImage().width() > small.width(); }));
    ASSERT_TRUE(test::waitUntil([&] { return !fire->holdsAnimation(); }));
    EXPECT_TRUE(test::waitUntil([&] { return EmojiView::animationsHeld() <= before; }));
}

TEST_F(EmojiViewTest, ReplayKeysAndReducedMotion)
{
    EmojiView *view = add("e:sparkles");
    ASSERT_TRUE(loaded(view));
    struct Step {
        const char *key;
        bool plays;
    };
    // Only a change to a new, non-empty key plays: "a" plays, "a" again does not, the empty key
    // does not, and "b" plays.
    for (const Step &step : {Step{"a", true}, Step{"a", false}, Step{"", false}, Step{"b", true}}) {
        view->setReplayKey(QString::fromLatin1(step.key));
        EXPECT_EQ(view->isPlaying(), step.plays) << "replay key '" << step.key << "'";
        // Lets the run end before the next step; otherwise isPlaying() could still report the play
        // of the step before.
        finishRuns();
    }

    AmbientMotion::setPlatformDisablesAnimations(true);
    EmojiView *still = add("e:party_popper", true, true);
    ASSERT_TRUE(loaded(still));
    // With animations disabled, all three ways to start are tried: autoplay when the view was
    // added, this tap, and a new replay key on a view that played before.
    still->tap();
    view->setReplayKey("c");
    EXPECT_FALSE(still->isPlaying());
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(activeMotionPlays(), 0);
    EXPECT_DOUBLE_EQ(still->progress(), 0.3) << "on its rest frame";
}

TEST_F(EmojiViewTest, AMissingOrBrokenAnimationShowsTheGlyph)
{
    QTemporaryDir assets;
    QDir(assets.path()).mkpath("assets/emoji");
    // Three kinds of failure are covered: JSON cut off in the middle, text that is not JSON, and a
    // file that does not exist.
    test::writeFile(assets.path() + "/assets/emoji/redHeart.json", "{\"v\":\"5.7\",\"layers\":[");
    test::writeFile(assets.path() + "/assets/emoji/fire.json", "not json at all");
    // The root is static and applies to all views, so it is set before any are added; TearDown()
    // sets it back to the built-in resources.
    EmojiView::setAssetRoot(assets.path());

    for (const char *key : {"e:red_heart", "e:fire", "e:rocket" /* missing */}) {
        EmojiView *view = add(key, true, true, 100);
        ASSERT_TRUE(loaded(view)) << key;
        EXPECT_TRUE(view->hasFailed()) << key;
        EXPECT_TRUE(view->showsGlyph()) << key;
        // The view is 100 wide, and 0.72 of that is 72.
        EXPECT_DOUBLE_EQ(view->glyphPixelSize(), 72);
        // The glyph is drawn, centred, at about 0.72 of the square.
        const QImage image = view->shownImage();
        // Starts empty and grows by each pixel that is not fully transparent, ending as the
        // bounding box of what was drawn.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    box |= QRect(x, y, 1, 1);
        ASSERT_FALSE(box.isEmpty()) << key;
        const int extent = std::max(box.width(), box.height());
        // The drawn extent of a glyph differs from its font size and varies with the font, so a
        // range around 72 is accepted.
        EXPECT_GE(extent, 55) << key;
        EXPECT_LE(extent, 95) << key;
        EXPECT_NEAR(box.center().x(), 50, 8) << key;
        // The view is interactive, so the tap is ignored only because there is no animation. No
        // unit may be taken either, which TearDown() checks.
        view->tap();
        EXPECT_FALSE(view->isPlaying()) << "nothing to play";
    }
}

} // namespace
} // namespace orvane::chat
