// The sticker editor over the development service: the working copy it opens
// with, what each edit writes, the one-pointer colour fields, the tilt, and
// saving (the profile update, the session's new profile, the refusals).
#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "features/identity/api/identity_face.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/sticker/sticker_editor_controller.h"
#include "features/tickets/api/tickets_face.h"
#include "shared/widgets/avatar/sticker_spec.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/routes/route_helpers.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using settings::StickerEditorController;
using settings::StickerHsv;

// Ties the fixture together: the account is created, signed in and looked up again by this one
// address.
const QString kEmail = QStringLiteral("sticker@example.cn");

// Gives an empty optional when the key is missing or holds another kind of value, a double
// included. Since an empty optional equals no number, a comparison with a number fails instead of
// crashing when the key is absent.
std::optional<std::int64_t> intAt(const boost::json::object &map, const char *key)
{
    const auto *v = map.if_contains(key);
    return v && v->is_int64() ? std::optional(v->get_int64()) : std::nullopt;
}

class StickerEditorTest : public ::testing::Test {
protected:
    // The toast state is static and would carry over from an earlier test, so it is cleared before
    // the overlay is attached. The settings providers have to be registered before openEditor asks
    // the container for the editor.
    void SetUp() override
    {
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        settings::registerSettingsProviders(page.container().registry());
    }
    void TearDown() override
    {
        // The subscription goes first, while the page's container and the toast overlay it may
        // still reach are in place.
        watch.reset();
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    // Signs in as a user whose stored sticker is `sticker` (null: none) and
    // opens the editor.
    StickerEditorController *openEditor(boost::json::value sticker)
    {
        // The sticker is put on the account before the sign-in, so that the profile the session
        // starts with already carries it and the editor opens on it.
        FakeAccount &account =
            page.service().accounts().createAccount(kEmail, QStringLiteral("pass-word-1"), QStringLiteral("岚山"));
        account.sticker = std::move(sticker);
        // Failures come back as null, because a fatal gtest assertion needs a function returning
        // void. Each test therefore checks the pointer before it uses it.
        if (!page.signIn(kEmail))
            return nullptr;
        // Kept in a member so that the subscription outlasts this call and the returned pointer
        // can be used for the rest of the test.
        watch.emplace(page.container().watch(settings::stickerEditorProvider));
        auto *editor = page.container().notifier(settings::stickerEditorProvider);
        return editor && editor->ready() ? editor : nullptr;
    }
    // Dereferences the lookup unchecked, so it may be called only once openEditor has created the
    // account.
    FakeAccount &account() { return *page.service().accounts().findByEmail(kEmail); }
    // Throws if the account's sticker is not an object, as with the null that stands for no
    // sticker. It reads the service's side, not the editor's draft.
    const boost::json::object &storedSticker() { return account().sticker.as_object(); }
    // Saves and waits until the save has settled.
    bool saveAndSettle(StickerEditorController *editor)
    {
        // False means the editor turned the save down at once, as it does for an invalid glyph.
        // True means only that a save ran to its end: one the service refused gives true as well,
        // so tests check the outcome separately.
        if (!editor->save())
            return false;
        return page.waitUntil([editor] { return !editor->saving()->busy(); });
    }

    // Declared before the subscription and so destroyed after it, since the subscription comes
    // from this page's container.
    PageHarness page;
    std::optional<ProviderSubscription<int>> watch;
};

// Shape 10 is one the editor does not offer, and hoverNote is a key it has no setter for here.
// There is no rgb, textRgb, gradientRgb or font, so tests can tell when an edit adds one of them.
const boost::json::object kStored{{"glyph", "岚"}, {"shape", 10},     {"border", 2},        {"angle", 30},
                                  {"hue", 100},    {"background", 1}, {"hoverNote", "kept"}};

// The stored 10 becomes 0 while opening, and dirty() compares with that corrected copy, not with
// the stored map. Saving works without any edit, which is how the corrected shape reaches the
// service.
TEST_F(StickerEditorTest, ARetiredShapeOpensAsTheFirstAndSavesIt)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->shape(), 0);
    EXPECT_EQ(editor->shapeIndex(), 0) << "篆方 is selected";
    EXPECT_EQ(editor->glyph(), u"岚");
    EXPECT_FALSE(editor->dirty()) << "the copy the editor opens with is no change";

    QSignalSpy saved(editor, &StickerEditorController::saved);
    ASSERT_TRUE(saveAndSettle(editor));
    EXPECT_EQ(saved.count(), 1);
    const auto patch = page.service().lastRequest(QStringLiteral("/users/me"), "PATCH");
    ASSERT_TRUE(patch);
    const boost::json::object body = boost::json::parse(patch->body.toStdString()).as_object();
    EXPECT_EQ(body.size(), 1u) << "the body holds only the sticker";
    EXPECT_EQ(intAt(storedSticker(), "shape"), 0);
    EXPECT_EQ(storedSticker().at("hoverNote"), "kept") << "other keys are carried through";
    // The session holds the new profile, so every view of the sticker redraws.
    const auto session = page.container().read(authControllerProvider);
    // Two checks are needed: the provider must have a value, and the session inside that value
    // must exist.
    ASSERT_TRUE(session.valueOrNull() && *session.valueOrNull());
    const UserProfile &user = (*session.valueOrNull())->user;
    ASSERT_TRUE(user.sticker);
    EXPECT_EQ(intAt(*user.sticker, "shape"), 0);
}

// The services the editor saves through made anew (as after a sign-in) leave
// the editor, its working copy and its unsaved changes alone; a save then goes
// through the new ones.
TEST_F(StickerEditorTest, ServicesMadeAnewKeepTheEditorAndItsUnsavedChanges)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    editor->setShape(5);
    editor->setHue(200);
    ASSERT_TRUE(editor->dirty());
    page.container().invalidate(profileRepositoryProvider);
    page.container().invalidate(sessionManagerProvider);
    // The condition never holds, so this simply runs the event loop for 50 ms, time for anything
    // the invalidation set off to happen. The false it returns is expected and ignored.
    page.waitUntil([] { return false; }, 50);
    // Compares addresses: an editor made anew could show equal values, but would have lost its
    // place as the object the page holds.
    ASSERT_EQ(page.container().notifier(settings::stickerEditorProvider), editor);
    EXPECT_EQ(editor->shape(), 5);
    EXPECT_EQ(intAt(editor->draft(), "hue"), 200);
    EXPECT_TRUE(editor->dirty()) << "still a change from the stored sticker";
    ASSERT_TRUE(saveAndSettle(editor));
    EXPECT_EQ(intAt(storedSticker(), "shape"), 5);
}

// A stored map the ticket cannot draw keeps every key it holds: only the
// missing ones come from the user's default; an emptied field leaves the
// rest of the sticker in the preview.
TEST_F(StickerEditorTest, AStoredMapMissingAKeyKeepsTheOthers)
{
    // Lacks hue and background, and its shape 7 is not offered either. What is present, such as
    // rgb, must survive the filling in.
    boost::json::object stored{{"glyph", "岚"}, {"shape", 7},      {"border", 2},
                               {"angle", 30},   {"rgb", 0x336699}, {"font", "script"}};
    StickerEditorController *editor = openEditor(stored);
    ASSERT_TRUE(editor);
    const boost::json::object &draft = editor->draft();
    EXPECT_EQ(intAt(draft, "rgb"), 0x336699);
    EXPECT_EQ(draft.at("font"), "script");
    EXPECT_EQ(intAt(draft, "shape"), 0) << "a shape not offered opens as the first";
    // The default depends on the account's id and name, so the test works it out again from the
    // same inputs instead of naming a fixed hue.
    const auto fallback = StickerSpec::generated(account().id, std::nullopt, QStringLiteral("岚山"));
    EXPECT_EQ(intAt(draft, "hue"), intAt(fallback, "hue")) << "the missing hue is the default's";

    // The draft may hold an empty glyph while the user is typing; draftMap() still gives one to
    // draw.
    editor->setGlyph(QString());
    const QVariantMap preview = editor->draftMap();
    EXPECT_EQ(preview.value(QStringLiteral("glyph")).toString(), u"岚");
    EXPECT_EQ(preview.value(QStringLiteral("rgb")).toInt(), 0x336699);
}

// The expected draft comes from the tickets' own function for the same id and name, so the editor
// starts from the sticker the tickets would show for this user. A font left unchosen stays out of
// the map, and font() reports classic for it.
TEST_F(StickerEditorTest, WithoutAStickerTheEditorStartsFromTheUsersDefault)
{
    StickerEditorController *editor = openEditor(nullptr);
    ASSERT_TRUE(editor);
    const tickets::TicketSigner signer{account().id, QStringLiteral("岚山"), std::nullopt, std::nullopt, false};
    EXPECT_EQ(editor->draft(), tickets::stickerSettings(signer));
    EXPECT_FALSE(editor->draft().contains("font"));
    EXPECT_EQ(editor->font(), u"classic");
    EXPECT_EQ(editor->hsv(), StickerHsv::of(tickets::stickerGround(editor->draft()))) << "hsv starts at the ground";
}

TEST_F(StickerEditorTest, GradientThenSolidDropsTheEndColourButKeepsTheAngle)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    // Taken before the gradient exists, as the reference for both the end colour and the return to
    // solid.
    const StickerHsv ground = StickerHsv::of(tickets::stickerGround(editor->draft()));
    editor->setGradient(true);
    ASSERT_TRUE(editor->gradient());
    StickerHsv expectedEnd = ground;
    // The start stop is still selected, so hsv() is the ground here. The remainder keeps the hue
    // on the circle: 330 + 60 = 390 becomes 30. Saturation and value stay the ground's.
    expectedEnd.hue = std::fmod(editor->hsv().hue + 60, 360);
    EXPECT_EQ(intAt(editor->draft(), "gradientRgb"), expectedEnd.rgb()) << "the ground turned by 60° of hue";
    EXPECT_FALSE(editor->endStop()) << "the start stays selected";
    // The angle is stored as a whole number, so 135.4 is saved as 135, and it outlives the
    // gradient.
    editor->setGradientAngle(135.4);
    // Selecting the end first makes the next call prove something: turning the gradient off must
    // move the selection back to the start, as the end colour no longer exists.
    editor->selectStop(true);
    editor->setGradient(false);
    EXPECT_FALSE(editor->draft().contains("gradientRgb"));
    EXPECT_FALSE(editor->endStop());
    EXPECT_FALSE(editor->editingText());
    EXPECT_EQ(editor->hsv(), ground);

    ASSERT_TRUE(saveAndSettle(editor));
    EXPECT_FALSE(storedSticker().contains("gradientRgb"));
    EXPECT_EQ(intAt(storedSticker(), "gradientAngle"), 135);
}

// Which key a colour edit writes: the text colour, the gradient's end, or
// the ground; each step of a row on the editor as it is after the steps before.
TEST_F(StickerEditorTest, EachColourEditWritesTheKeyOfThePanelAndStop)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    const double width = 300;
    // One row: a label for failure messages, the edit, and the single colour key that edit may
    // change.
    struct Step {
        const char *what;
        std::function<void()> act;
        const char *writes;
    };
    int pointer = 0;
    // Each pick uses a new pointer id and lifts it at once; a pointer left down would make the
    // editor ignore the picks after it.
    const auto pick = [&](bool text, double x, double y) {
        editor->pointerDown(text, ++pointer, x, y, width);
        editor->pointerUp(pointer);
    };
    const std::vector<Step> steps{
        {"a text pick", [&] { pick(true, 100, 20); }, "textRgb"},
        {"then a ground pick", [&] { pick(false, 200, 80); }, "rgb"},
        {"the ground's 明度", [&] { editor->setValue(false, 0.4); }, "rgb"},
        {"渐变, 终点 and a pick",
         [&] {
             editor->setGradient(true);
             editor->selectStop(true);
             pick(false, 30, 10);
         },
         "gradientRgb"},
        {"a text pick after 终点", [&] { pick(true, 250, 90); }, "textRgb"},
        {"the ground again, back on the start stop", [&] { pick(false, 60, 40); }, "rgb"},
    };
    for (const Step &step : steps) {
        // A copy, not a reference, because draft() changes with the step.
        const boost::json::object before = editor->draft();
        step.act();
        for (const char *key : {"rgb", "gradientRgb", "textRgb"}) {
            const auto *was = before.if_contains(key);
            const auto *now = editor->draft().if_contains(key);
            // A key counts as changed when it appears, disappears or gets another value. The
            // values are compared only when both exist, so neither pointer is followed while null.
            const bool changed = (was == nullptr) != (now == nullptr) || (was && *was != *now);
            // Checks all three keys, so a step fails both when its own key stays the same and when
            // another one moves. The string_view compares the text, not the literals' addresses.
            EXPECT_EQ(changed, key == std::string_view(step.writes)) << step.what << ": " << key;
        }
    }
    EXPECT_FALSE(editor->endStop()) << "a text pick returned the ground panel to the start stop";

    // A pick reads hue across and saturation down the 110 px, keeping the
    // value the panel shows.
    const double value = editor->panelBase(false).value;
    // The middle of both axes: 55 of 110 px gives saturation 0.5, and 150 of 300 px gives hue
    // 179.9995, a hair under 180.
    pick(false, 150, 55);
    EXPECT_NEAR(editor->hsv().hue, 179.9995, 1e-6);
    EXPECT_NEAR(editor->hsv().saturation, 0.5, 1e-9);
    EXPECT_NEAR(editor->hsv().value, value, 1e-9);
    // Positions outside the panel are held to its edges: x = -40 counts as the left edge, hue 0,
    // and y = 500 as the bottom, saturation 0. A drag may leave the panel, so this happens in
    // ordinary use.
    pick(false, -40, 500);
    EXPECT_EQ(editor->hsv().hue, 0);
    EXPECT_EQ(editor->hsv().saturation, 0);
}

// The first pointer down owns both panels until it is lifted. Presses, moves and releases of other
// ids are ignored, and a press in the text panel does not even switch the panel being edited.
TEST_F(StickerEditorTest, ASecondPointerInAColourFieldChangesNothing)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    editor->pointerDown(false, 1, 40, 30, 300);
    const boost::json::object afterFirst = editor->draft();
    const StickerHsv hsvAfterFirst = editor->hsv();
    editor->pointerDown(false, 2, 260, 90, 300);
    editor->pointerMove(false, 2, 200, 10, 300);
    editor->pointerDown(true, 3, 10, 10, 300); // in the other panel too
    // Lifting a pointer that does not own the field must not free it; the move of pointer 1 below
    // shows that it still picks.
    editor->pointerUp(2);
    EXPECT_EQ(editor->draft(), afterFirst);
    EXPECT_EQ(editor->hsv(), hsvAfterFirst);
    EXPECT_FALSE(editor->editingText());

    editor->pointerMove(false, 1, 120, 60, 300);
    EXPECT_NE(editor->draft(), afterFirst) << "the first pointer still picks";
    editor->pointerUp(1);
    const boost::json::object released = editor->draft();
    editor->pointerMove(false, 1, 10, 10, 300);
    EXPECT_EQ(editor->draft(), released) << "a released pointer no longer picks";
    editor->pointerDown(false, 2, 10, 10, 300);
    EXPECT_NE(editor->draft(), released) << "with no pointer down, the next one picks";
}

TEST_F(StickerEditorTest, TheTiltStopsAtItsLimitAndSpringsBackToFlat)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    // 90 px of drag is one unit of tilt: 45 px gives 0.5 and -18 px gives -0.2.
    editor->panBy(45, -18);
    EXPECT_NEAR(editor->tilt().x(), 0.5, 1e-12);
    EXPECT_NEAR(editor->tilt().y(), -0.2, 1e-12);
    // Unlimited, this would reach about 44.9 on x; each axis is held to 1.2 by itself.
    editor->panBy(4000, -4000);
    EXPECT_EQ(editor->tilt(), QPointF(1.2, -1.2));
    editor->panBy(90, -90);
    EXPECT_EQ(editor->tilt(), QPointF(1.2, -1.2)) << "far beyond the edge it stays at the limit";

    QSignalSpy spring(editor, &StickerEditorController::springStarted);
    editor->panEnd();
    EXPECT_EQ(spring.count(), 1);
    EXPECT_EQ(editor->springProgress(), 0);
    // The test plays the animation by setting the progress itself. Both axes shrink by the same
    // factor, so from (1.2, -1.2) y stays the exact opposite of x.
    editor->setSpringProgress(0.25);
    const QPointF early = editor->tilt();
    EXPECT_GT(early.x(), 0);
    EXPECT_LT(early.x(), 1.2);
    EXPECT_NEAR(early.y(), -early.x(), 1e-12) << "it heads straight back";
    editor->setSpringProgress(1);
    EXPECT_EQ(editor->tilt(), QPointF());

    // A drag during the spring takes over from where the sticker is.
    editor->panBy(900, 0);
    editor->panEnd();
    editor->setSpringProgress(0.5);
    // A new drag in mid-spring moves on from the tilt at that moment and ends the spring, so later
    // progress values are ignored.
    editor->panBy(-9, 0);
    const QPointF held = editor->tilt();
    editor->setSpringProgress(0.6); // a late tick of the stopped spring
    EXPECT_EQ(editor->tilt(), held) << "the drag stopped the spring";
}

// What a refused save shows; the working copy stays in every case.
TEST_F(StickerEditorTest, ARefusedSaveShowsItsToastAndKeepsTheWorkingCopy)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    // The field path the service names in its refusal, and the text the editor must show for it:
    // the glyph has its own message, the text colour the general one.
    struct Case {
        const char *path;
        QString toast;
    };
    const std::vector<Case> cases{{"sticker.glyph", StickerEditorController::glyphRefusedText()},
                                  {"sticker.textRgb", StickerEditorController::stickerRefusedText()}};
    FakeService &service = page.service();
    for (const Case &c : cases) {
        const char *path = c.path;
        // Set again in each round, so the PATCH is refused with that round's path.
        service.on("PATCH", QStringLiteral("/users/me"), [&service, path](const FakeRequest &) -> FakeResponse {
            return routes::invalid(service, path, "refused");
        });
        // Two characters pass the editor's own check, so the save really reaches the service and
        // the refusal comes from there.
        editor->setGlyph(QStringLiteral("岚山"));
        editor->setShape(5);
        const boost::json::object draft = editor->draft();
        QSignalSpy saved(editor, &StickerEditorController::saved);
        ASSERT_TRUE(saveAndSettle(editor)) << c.path;
        ASSERT_TRUE(OrvaneToast::overlayToast()) << c.path;
        EXPECT_EQ(OrvaneToast::overlayToast()->message, c.toast) << c.path;
        EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
        EXPECT_EQ(saved.count(), 0) << "the editor stays open";
        EXPECT_EQ(editor->draft(), draft);
        EXPECT_TRUE(editor->dirty());
        EXPECT_TRUE(page.errorToasts.isEmpty()) << "one toast, the sticker's own";
        // Cleared so that the next round cannot pass on this round's toast.
        OrvaneToast::dismiss();
    }

    // Any other service failure goes to the shared error toast.
    service.serverError(500);
    ASSERT_TRUE(saveAndSettle(editor));
    EXPECT_EQ(page.errorToasts.size(), 1);
    EXPECT_TRUE(editor->dirty());
    // The busy state ends after a failure too, so the user can try again.
    EXPECT_FALSE(editor->saving()->busy());
}

TEST_F(StickerEditorTest, AnInvalidGlyphCannotBeSaved)
{
    StickerEditorController *editor = openEditor(kStored);
    ASSERT_TRUE(editor);
    // Empty, with a space inside, and only a tab. setGlyph takes them into the draft, but save()
    // returns false and nothing is sent, as the request count at the end confirms.
    for (const QString &glyph : {QString(), QStringLiteral("岚 山"), QStringLiteral("\t")}) {
        editor->setGlyph(glyph);
        EXPECT_FALSE(editor->validText()) << glyph.toStdString();
        EXPECT_FALSE(editor->save()) << glyph.toStdString();
    }
    EXPECT_EQ(editor->setGlyph(QStringLiteral("春夏秋冬")), u"春夏秋冬");
    // 雪 is typed after 春 into a full field, and that character is dropped. Cutting the text to
    // four would give 春雪夏秋 and lose the last character the user had.
    EXPECT_EQ(editor->setGlyph(QStringLiteral("春雪夏秋冬")), u"春夏秋冬") << "a fifth is refused where it was typed";
    EXPECT_TRUE(editor->validText());
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me"), "PATCH"), 0);
}

// The service's own check of the glyph, through the profile repository.
TEST_F(StickerEditorTest, TheServiceRefusesAGlyphOfMoreThanFourCharacters)
{
    ASSERT_TRUE(openEditor(kStored));
    // Goes past the editor, whose own check would stop these glyphs before any request.
    auto profiles = page.container().read(profileRepositoryProvider);
    for (const char *glyph : {"春夏秋冬雪", ""}) {
        boost::json::object sticker = kStored;
        sticker["glyph"] = glyph;
        ProfileRepository::ProfileChange change;
        change.sticker = SharedJsonObject(sticker);
        try {
            // The refusal arrives as an exception out of runUntil, so the next line is reached
            // only if the update was accepted.
            runUntil(profiles->update(change));
            ADD_FAILURE() << glyph << " was taken";
        } catch (const ApiException &error) {
            EXPECT_EQ(error.code(), u"VALIDATION_FAILED");
            // Fatal, because first() on an empty list is undefined.
            ASSERT_FALSE(error.fieldErrors().isEmpty());
            EXPECT_EQ(error.fieldErrors().first().path, u"sticker.glyph");
        }
    }
    // One family emoji and four Han characters are taken.
    for (const char *glyph : {"👨‍👩‍👧‍👦", "春夏秋冬"}) {
        // The family emoji is seven code points, 11 UTF-16 units, yet counts as one character; a
        // limit on code points or units would refuse it.
        boost::json::object sticker = kStored;
        sticker["glyph"] = glyph;
        ProfileRepository::ProfileChange change;
        change.sticker = SharedJsonObject(sticker);
        const UserProfile profile = runUntil(profiles->update(change));
        ASSERT_TRUE(profile.sticker);
        EXPECT_EQ(profile.sticker->at("glyph"), glyph);
    }
}

} // namespace
} // namespace orvane::test
