/*
 * Drives the mascot item through its life in a shown window, with a manual clock in place of real
 * time, so that durations can be checked to the millisecond. Tests change the motion setting, the
 * application state or the item's visibility and then watch whether the mascot is active, which of
 * its action, blink and loop run, and how many slots SpriteBudget counts. Entering the window is
 * what starts a mascot, so it is configured before that. Budget, haptics handler, motion setting
 * and current palette are shared by the process: the fixture resets the first three, and the
 * palette test puts back its own change.
 */
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/sprite/orvane_sprite.h"
#include "shared/design/sprite/sprite_budget.h"
#include "support/manual_clock.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvane {
namespace {

class OrvaneSpriteTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first window sets up its scene graph. Suite
    // set-up runs ahead of the fixture's constructor, which creates the window member. The
    // software renderer spares the tests a GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        // Emitting the signal by hand reaches its listeners but leaves qGuiApp->applicationState()
        // as it was. This lets the tests play background and foreground without the platform's
        // help.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        SpriteBudget::active = 0;
        // The handler captures this, so TearDown has to replace it before the fixture goes away.
        Haptics::setHandler([this](Haptics::Kind kind) { haptics.push_back(kind); });
        window.resize(600, 400);
        window.show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The mascots go first, so that they do not react to the resets below and have handed back
        // their slots before the budget is checked. That check makes a leaked slot fail the test
        // that caused it.
        sprites.clear();
        Haptics::setHandler({});
        AmbientMotion::setPlatformDisablesAnimations(false);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCoreApplication::processEvents();
        EXPECT_EQ(SpriteBudget::active, 0);
    }

    // A mascot placed in the window the way a page would place it.
    OrvaneSprite *add(SpriteMood mood = SpriteMood::idle, int intro = 2400,
                      std::function<void(OrvaneSprite &)> configure = {})
    {
        auto sprite = std::make_unique<OrvaneSprite>();
        // A fixed seed makes the blink times repeatable. configure runs later and may seed again,
        // as the blink test does.
        sprite->seedRandom(7);
        sprite->setMood(mood);
        sprite->setIntro(intro);
        if (configure)
            configure(*sprite);
        // Comes after the configuration, because the mascot starts on entering the window and
        // would otherwise begin with the default mood and intro.
        sprite->setParentItem(window.contentItem());
        sprites.push_back(std::move(sprite));
        // The vector keeps ownership. The pointer survives further add() calls, since growth moves
        // the unique_ptrs and not the mascots, but it dangles once sprites is cleared.
        return sprites.back().get();
    }

    // Advances in frame steps until the predicate holds; returns the time taken.
    qint64 advanceUntil(const std::function<bool()> &predicate, qint64 limitMs)
    {
        qint64 spent = 0;
        // Steps of 1 ms make the result exact to the millisecond. A result equal to limitMs can
        // mean that the predicate did not come true, so callers that care compare against the
        // limit.
        while (!predicate() && spent < limitMs) {
            clock.advance(1);
            ++spent;
        }
        return spent;
    }

    // Members are destroyed in reverse order, so the clock outlives the window and the mascots
    // that run on it.
    test::ManualClock clock;
    QQuickWindow window;
    std::vector<Haptics::Kind> haptics;
    std::vector<std::unique_ptr<OrvaneSprite>> sprites;
};

TEST_F(OrvaneSpriteTest, PlaysItsIntroOnceWhenItFirstComesAlive)
{
    OrvaneSprite *s = add(SpriteMood::idle);
    EXPECT_TRUE(s->isActive());
    EXPECT_TRUE(s->isActionRunning());
    EXPECT_EQ(SpriteBudget::active, 1);
    // The length follows from the mood; the intro value of 2400 does not set it.
    EXPECT_EQ(s->actionDuration(), 1600);
    EXPECT_TRUE(s->isBlinkScheduled());

    // Goes 10 ms past the 1600 of the action, so that the run has ended and given back its slot.
    clock.advance(1610);
    EXPECT_FALSE(s->isActionRunning());
    EXPECT_EQ(s->actionValue(), 1.0);
    EXPECT_EQ(SpriteBudget::active, 0);
    EXPECT_FALSE(s->holdsSlot());
}

TEST_F(OrvaneSpriteTest, WithMotionNotAllowedItShowsItsRestPoseAndKeepsNoTimer)
{
    // Set before the mascots are added, so they enter the window with motion already disallowed
    // and get no chance to start.
    AmbientMotion::setPlatformDisablesAnimations(true);
    OrvaneSprite *sad = add(SpriteMood::sad);
    OrvaneSprite *thinking = add(SpriteMood::thinking);
    OrvaneSprite *shades =
        add(SpriteMood::idle, 2400, [](OrvaneSprite &s) { s.setAccessory(SpriteAccessory::sunglasses); });
    for (auto *s : {sad, thinking, shades}) {
        EXPECT_FALSE(s->isActive());
        EXPECT_FALSE(s->isTicking());
        EXPECT_FALSE(s->hasLoop());
    }
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Twenty seconds is well beyond the longest wait for a blink, just under 7 s, so a stray blink
    // timer would have shown itself.
    clock.advance(20000);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_EQ(SpriteBudget::active, 0);

    // The rest pose: a sad mascot sunk by 0.03 of its size, sunglasses on.
    const SpritePose pose = sprite::poseAt(sad->mood(), sad->accessory(), sad->frameInput().loop, sad->actionValue());
    EXPECT_NEAR(pose.lift, -0.03, 1e-9);
    EXPECT_EQ(shades->frameInput().action, 1.0);
    // A blink value of 1.0 is a finished blink, the same value the item reports between blinks.
    EXPECT_EQ(shades->frameInput().blink, 1.0);
    EXPECT_FALSE(thinking->frameInput().loop);
}

TEST_F(OrvaneSpriteTest, TheGateTurnsEverythingOffAndOnAgainWithAFreshIntro)
{
    OrvaneSprite *s = add(SpriteMood::thinking);
    EXPECT_TRUE(s->hasLoop());
    clock.advance(300);
    AmbientMotion::setPlatformDisablesAnimations(true);
    EXPECT_FALSE(s->isActive());
    EXPECT_FALSE(s->isTicking());
    // An action cut short at 300 ms jumps to its end instead of freezing halfway.
    EXPECT_EQ(s->actionValue(), 1.0);
    EXPECT_EQ(SpriteBudget::active, 0);
    // The mascot reports that it has stopped at once; the clock's timer count is read after
    // pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);

    // Motion allowed again after being disallowed: the intro plays.
    AmbientMotion::setPlatformDisablesAnimations(false);
    // Differs from a return from the background, which brings back the loop and the blinks but not
    // the intro.
    EXPECT_TRUE(s->isActionRunning());
    EXPECT_TRUE(s->hasLoop());
    clock.advance(2000);
}

TEST_F(OrvaneSpriteTest, TenActionsRunAtOnceUnlessPoked)
{
    std::vector<OrvaneSprite *> all;
    // One more than the ten slots, so the last mascot added finds the budget full.
    for (int i = 0; i < 11; ++i)
        all.push_back(add(SpriteMood::happy, 2400, [](OrvaneSprite &s) { s.setInteractive(true); }));
    int playing = 0;
    for (auto *s : all)
        playing += s->isActionRunning();
    EXPECT_EQ(playing, 10);
    EXPECT_EQ(SpriteBudget::active, 10);
    OrvaneSprite *eleventh = all.back();
    EXPECT_FALSE(eleventh->isActionRunning());
    EXPECT_EQ(eleventh->actionValue(), 1.0); // its final state at once

    clock.advance(400);
    eleventh->poke();
    EXPECT_TRUE(eleventh->isActionRunning());
    // A poke runs even with the budget full and still counts, which takes the number above ten.
    EXPECT_EQ(SpriteBudget::active, 11);
    EXPECT_EQ(haptics, std::vector<Haptics::Kind>{Haptics::Kind::selectionClick});

    // The first ten are now at 400 + 1300 = 1700 ms and done with their 1600. The poked one
    // started 400 ms later, stands at 1300 and needs the next step to finish.
    clock.advance(1300);
    EXPECT_EQ(SpriteBudget::active, 1);
    clock.advance(400);
    EXPECT_EQ(SpriteBudget::active, 0);
}

TEST_F(OrvaneSpriteTest, ATapPokesOnlyAnInteractiveMascot)
{
    // An intro of 0 leaves the tap as the one thing that could start the action.
    OrvaneSprite *quiet = add(SpriteMood::idle, 0);
    quiet->setSpriteSize(80);
    // The click is hit-tested against the item's real size, so it is set by hand: 80 wide and 1.12
    // × 80 = 89.6 high, with (40, 40) inside.
    quiet->setSize({80, 89.6});
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(quiet->isActionRunning());
    EXPECT_TRUE(haptics.empty());

    quiet->setInteractive(true);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(quiet->isActionRunning());
    EXPECT_EQ(haptics.size(), 1u);
    clock.advance(1700);
}

TEST_F(OrvaneSpriteTest, BlinksEveryFourToSevenSeconds)
{
    for (quint32 seed : {1u, 2u, 3u, 42u, 1234u}) {
        OrvaneSprite *s = add(SpriteMood::idle, 0, [seed](OrvaneSprite &sp) { sp.seedRandom(seed); });
        qint64 last = clock.monotonicMs(); // the first interval counts from the mascot's start
        for (int n = 0; n < 4; ++n) {
            advanceUntil([s] { return s->isBlinking(); }, 8000);
            // Measured from the start of one blink to the start of the next, so the 260 ms of the
            // blink itself are part of the interval.
            const qint64 interval = clock.monotonicMs() - last;
            last = clock.monotonicMs();
            EXPECT_GE(interval, 4000) << "seed " << seed;
            EXPECT_LE(interval, 6999) << "seed " << seed;
            // The eyes close and reopen over 260 ms.
            clock.advance(130);
            // 130 of 260 ms is half the blink. The next 140 bring it to 270, just past the end.
            EXPECT_NEAR(s->blinkValue(), 0.5, 0.05);
            clock.advance(140);
            EXPECT_FALSE(s->isBlinking());
            EXPECT_EQ(s->blinkValue(), 1.0);
        }
        sprites.clear();
    }
}

TEST_F(OrvaneSpriteTest, ASleepyMascotSchedulesBlinksButNeverClosesItsEyes)
{
    OrvaneSprite *s = add(SpriteMood::sleepy, 0);
    EXPECT_TRUE(s->isBlinkScheduled());
    // Thirty seconds hold at least four due times, even at the longest wait of 6999 ms.
    for (int i = 0; i < 30; ++i) {
        clock.advance(1000);
        EXPECT_FALSE(s->isBlinking());
    }
    EXPECT_TRUE(s->isBlinkScheduled());
}

TEST_F(OrvaneSpriteTest, ABlinkDueDuringTheActionIsSkippedAndTheNextScheduled)
{
    // The first blink falls due between 4000 and 6999 ms; keep an action
    // running over that whole stretch.
    OrvaneSprite *s = add(SpriteMood::idle, 0);
    // The tears run from 3990 and would end at 5990. The wave takes over at 5980 and lasts until
    // 7780, so an action covers the whole stretch in which the blink can fall due.
    clock.advance(3990);
    s->setAccessory(SpriteAccessory::tears); // 2000 ms
    clock.advance(1990);
    s->setAccessory(SpriteAccessory::wave); // replaces the run: 1800 ms more
    bool blinked = false;
    while (s->isActionRunning()) {
        clock.advance(1);
        blinked |= s->isBlinking();
        EXPECT_TRUE(s->isBlinkScheduled());
    }
    EXPECT_GT(clock.monotonicMs(), 7000);
    EXPECT_FALSE(blinked);
    // The skipped blink scheduled the next one.
    const qint64 waited = advanceUntil([s] { return s->isBlinking(); }, 8000);
    // The skipped blink was due by 6999, so the next comes by 13998, at most about 6200 ms after
    // the action ends. A wait below the limit proves that it came.
    EXPECT_LT(waited, 8000);
}

TEST_F(OrvaneSpriteTest, LoopsInTheThinkingMoodUnlessToldOtherwise)
{
    OrvaneSprite *thinking = add(SpriteMood::thinking, 0);
    EXPECT_TRUE(thinking->hasLoop());
    clock.advance(400);
    ASSERT_TRUE(thinking->frameInput().loop);
    // 400 ms at a phase of 0.25 means one turn of the loop takes 1600 ms.
    EXPECT_NEAR(*thinking->frameInput().loop, 0.25, 0.01);

    OrvaneSprite *noLoop = add(SpriteMood::thinking, 0, [](OrvaneSprite &s) { s.setLoop(false); });
    EXPECT_FALSE(noLoop->hasLoop());

    OrvaneSprite *happy = add(SpriteMood::happy, 0, [](OrvaneSprite &s) { s.setLoop(true); });
    EXPECT_TRUE(happy->hasLoop());
    // The loop setting has three states: forced on, forced off, or following the mood. Resetting
    // returns to the last, which stops the loop for happy and starts it for thinking.
    happy->resetLoop();
    EXPECT_FALSE(happy->hasLoop());
    noLoop->resetLoop();
    EXPECT_TRUE(noLoop->hasLoop());
}

TEST_F(OrvaneSpriteTest, AChangeOfMoodReplaysTheActionAndAChangeOfSizeDoesNot)
{
    OrvaneSprite *s = add(SpriteMood::idle, 0);
    EXPECT_FALSE(s->isActionRunning());
    s->setSpriteSize(120);
    // Setting an intro on a mascot that is already in the window does not play it late.
    s->setIntro(1600);
    EXPECT_FALSE(s->isActionRunning());
    EXPECT_EQ(s->implicitHeight(), 1.12 * 120);

    s->setMood(SpriteMood::happy);
    EXPECT_TRUE(s->isActionRunning());
    EXPECT_EQ(s->actionDuration(), 1600);
    // Lets the first action run out, so that the duration read next belongs to a fresh run for
    // sleepy.
    clock.advance(1610);
    s->setMood(SpriteMood::sleepy);
    EXPECT_EQ(s->actionDuration(), 2400);
    clock.advance(2410);
    EXPECT_FALSE(s->isActionRunning());
    EXPECT_EQ(SpriteBudget::active, 0);
}

TEST_F(OrvaneSpriteTest, WithoutAnIntroItRestsUntilPokedOrChanged)
{
    OrvaneSprite *s = add(SpriteMood::happy, 0);
    // Active means that the mascot may animate, not that an action is running; without an intro it
    // rests at the end value.
    EXPECT_TRUE(s->isActive());
    EXPECT_FALSE(s->isActionRunning());
    EXPECT_EQ(s->actionValue(), 1.0);
    s->poke(); // not interactive: nothing
    EXPECT_FALSE(s->isActionRunning());
    s->setAccessory(SpriteAccessory::hearts);
    EXPECT_TRUE(s->isActionRunning());
    clock.advance(1610);
}

TEST_F(OrvaneSpriteTest, TheBackgroundStopsEverythingAndTheForegroundResumesWithoutTheIntro)
{
    OrvaneSprite *s = add(SpriteMood::thinking);
    clock.advance(500);
    ASSERT_TRUE(s->isActionRunning());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->actionValue(), 1.0); // stopped at its end
    EXPECT_FALSE(s->isTicking());
    EXPECT_EQ(SpriteBudget::active, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);

    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(s->isActive());
    EXPECT_FALSE(s->isActionRunning());
    EXPECT_TRUE(s->isBlinkScheduled());
    EXPECT_TRUE(s->hasLoop());
}

TEST_F(OrvaneSpriteTest, AHiddenMascotOrAHiddenWindowKeepsNoTimer)
{
    OrvaneSprite *s = add(SpriteMood::thinking);
    auto *page = new QQuickItem(window.contentItem());
    // Changes the visual parent alone. The fixture's vector still owns the mascot, so deleting the
    // page at the end does not delete it.
    s->setParentItem(page);
    page->setVisible(false); // a page behind another
    EXPECT_FALSE(s->isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    page->setVisible(true);
    EXPECT_TRUE(s->isActive());
    EXPECT_FALSE(s->isActionRunning()); // a page coming back does not replay the intro

    window.hide();
    EXPECT_FALSE(s->isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    window.show();
    EXPECT_TRUE(s->isActive());
    // The window is visible again here, so leaving it is by itself enough to stop the mascot.
    s->setParentItem(nullptr);
    EXPECT_FALSE(s->isActive());
    s->setParentItem(window.contentItem());
    delete page;
}

TEST_F(OrvaneSpriteTest, AMascotOutsideAWindowNeverStarts)
{
    OrvaneSprite loose;
    // Thinking would loop by itself in a window, so there is something here that could wrongly
    // start.
    loose.setMood(SpriteMood::thinking);
    EXPECT_FALSE(loose.isActive());
    EXPECT_FALSE(loose.isTicking());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(OrvaneSpriteTest, RemovingAPlayingMascotGivesItsSlotBack)
{
    add(SpriteMood::laugh);
    add(SpriteMood::laugh);
    EXPECT_EQ(SpriteBudget::active, 2);
    // Destroys the mascot in the middle of its action. The slot has to come back on destruction
    // too, or later mascots would find fewer than ten.
    sprites.pop_back();
    EXPECT_EQ(SpriteBudget::active, 1);
    sprites.clear();
    EXPECT_EQ(SpriteBudget::active, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(OrvaneSpriteTest, QmlSetsMoodsByNameAndLabelsAnInteractiveMascot)
{
    // Declared before root, so the engine outlives the objects created with it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Design\nItem {\n"
                      "  OrvaneSprite { objectName: 'tappable'; mood: 'happy'; accessory: 'partyHat';"
                      " size: 48; interactive: true }\n"
                      "  OrvaneSprite { objectName: 'plain'; mood: 'sorry'; loop: true; blink: false }\n}",
                      QUrl("qrc:/sprites.qml"));
    // create() hands the new object to the caller, hence the unique_ptr. A failed load gives null,
    // and the assertion below then prints the component's errors.
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // The mascots reach a window at this point, and that starts the intro checked below.
    root->setParentItem(window.contentItem());

    auto *tappable = root->findChild<OrvaneSprite *>("tappable");
    auto *plain = root->findChild<OrvaneSprite *>("plain");
    ASSERT_TRUE(tappable && plain);
    EXPECT_EQ(tappable->mood(), SpriteMood::happy);
    EXPECT_EQ(tappable->accessory(), SpriteAccessory::partyHat);
    EXPECT_EQ(tappable->implicitWidth(), 48);
    EXPECT_TRUE(tappable->isActionRunning()); // the intro, once in the window
    // Happy alone runs for 1600 ms; the party hat changes the length to 1900.
    EXPECT_EQ(tappable->actionDuration(), 1900);
    EXPECT_TRUE(plain->hasLoop());
    EXPECT_FALSE(plain->isBlinkScheduled());

    // Accessible is an attached type, and QQmlProperty needs the object's QML context to resolve
    // such a name.
    QQmlContext *context = qmlContext(tappable);
    EXPECT_EQ(QQmlProperty::read(tappable, "Accessible.name", context).toString(), QStringLiteral("岚驿小球"));
    EXPECT_EQ(QQmlProperty::read(tappable, "Accessible.role", context).toInt(), int(QAccessible::Button));
    EXPECT_TRUE(QQmlProperty::read(plain, "Accessible.ignored", context).toBool());

    // An unknown name is refused with a warning and changes nothing.
    plain->setProperty("mood", QStringLiteral("grumpy"));
    EXPECT_EQ(plain->mood(), SpriteMood::sorry);
    root.reset();
}

TEST_F(OrvaneSpriteTest, RepaintsFromTheCurrentPalette)
{
    OrvaneSprite *s = add(SpriteMood::idle, 0);
    const SpriteColors before = s->colors();
    AppV2Palette::current().set(AppV2Palette::of(Brightness::dark, AccentPreset::coral));
    EXPECT_NE(s->colors(), before);
    EXPECT_EQ(s->colors().body, AppV2Palette::current().value().spriteColors());
    // Also cleans up: the current palette is shared by the process and the fixture does not reset
    // it.
    AppV2Palette::current().set(AppV2Palette::light());
    EXPECT_EQ(s->colors(), before);
}

} // namespace
} // namespace orvane
