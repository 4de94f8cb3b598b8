// The editor kit: field lines, the online gate of its buttons, the action
// bar's refresh (and its failures), the copy button, and its gallery section.
#include "core/actions/action_state.h"
#include "core/connectivity/app_connectivity.h"
#include "core/offline/offline_state.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/render/render_harness.h"
#include "shared/widgets/editor/v2_editor_rules.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/accessible_tree.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <stdexcept>

using namespace orvane;
using namespace orvane::test;

namespace {

TEST(V2EditorRulesTest, FieldLinesFollowTheMaximumAndTheObscureFlag)
{
    struct Case {
        int max;
        std::optional<int> min;
        bool obscure;
        EditorFieldLines lines;
    };
    // Without a minimum, a maximum up to 4 is a fixed height and a larger one starts at 3 lines,
    // so 5 gives 3 to 5. A given minimum is cut to the maximum (8 becomes 6), and an obscured
    // field is one line whatever the maximum.
    const Case cases[] = {
        {1, std::nullopt, false, {1, 1}},
        {2, std::nullopt, false, {2, 2}},
        {3, std::nullopt, false, {3, 3}},
        {4, std::nullopt, false, {4, 4}},
        {5, std::nullopt, false, {3, 5}},
        {6, std::nullopt, false, {3, 6}},
        {4, 2, false, {2, 4}},
        {6, 8, false, {6, 6}},
        {6, std::nullopt, true, {1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(V2EditorRules::fieldLines(c.max, c.min, c.obscure), c.lines) << c.max;
    EXPECT_TRUE(V2EditorRules::draftCardStacks(429));
    EXPECT_FALSE(V2EditorRules::draftCardStacks(430));
}

TEST(V2EditorRulesTest, RevealOffsetShowsTheSpanWithItsMarginMovingLeast)
{
    // Viewport 300 over offsets 0..700; margin 20.
    struct Case {
        const char *what;
        double offset, top, bottom, expected;
    };
    // To be shown, a span needs its top 20 below the view's top and its bottom 20 above the view's
    // bottom. Below the view that gives 440 + 20 - 300 = 160. The tall span would need 800 + 20 -
    // 300 = 520, which hides its top at 400, so the top wins with 400 - 20 = 380. At the ends, 5 -
    // 20 = -15 becomes 0 and 990 + 20 - 300 = 710 becomes 700.
    const Case cases[] = {
        {"already shown with room", 100, 200, 240, 100},
        {"exactly at the margins", 100, 120, 380, 100},
        {"above: its top less the margin", 300, 250, 290, 230},
        {"below: its bottom plus the margin", 0, 400, 440, 160},
        {"taller than the view: its top", 0, 400, 800, 380},
        {"near the start: clamped to 0", 200, 5, 25, 0},
        {"near the end: clamped to the last offset", 0, 960, 990, 700},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(V2EditorRules::revealOffset(c.offset, 300, 0, 700, c.top, c.bottom, 20), c.expected) << c.what;
    // Content shorter than the view never scrolls.
    EXPECT_DOUBLE_EQ(V2EditorRules::revealOffset(0, 300, 0, -100, 250, 290, 20), 0);
}

// Puts the process-wide state these tests share (online flags, toast, error sink, motion setting)
// into a known state before and after each test. Without the second half, a test that ends with
// reduced motion would hand that on to the next one. Objects from create() are locals of the test
// body, so they are gone before the engine, a member, is destroyed.
class EditorQmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OfflineState::markOnline();
        AppConnectivity::sync(true);
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        // As the application does: action failures reach the error toast.
        ActionFeedback::setErrorSink([](const std::exception_ptr &error) { OrvaneToast::error(error); });
        AmbientMotion::setPlatformDisablesAnimations(false);
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        ActionFeedback::setErrorSink({});
        OrvaneToast::resetForTesting();
        OfflineState::markOnline();
        AppConnectivity::sync(true);
        AmbientMotion::setPlatformDisablesAnimations(false);
    }
    // Compiles a snippet and hands its root object to the caller, who owns it. A snippet may begin
    // with further imports, since it is simply appended to the two import lines. ASSERT macros
    // need a function returning void, so a failed load is recorded with EXPECT and null is
    // returned; a test that must stop there asserts the result itself.
    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Orvane.Editor\n" + qml,
                          QUrl(QStringLiteral("qrc:/editor_test/T.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    // Time for the controllers moves by clock.advance(), so spans such as 420 ms or 1800 ms are
    // checked to the millisecond without waiting.
    ManualClock clock;
    QQmlEngine engine;
};

TEST_F(EditorQmlTest, APrimaryButtonDisablesWithinOneTurnAfterGoingOffline)
{
    auto button = create("V2EditorPrimaryButton { label: \"发布\" }");
    ASSERT_TRUE(button);
    auto busy = create("V2EditorPrimaryButton { label: \"发布\"; busy: true }");
    auto soft = create("V2EditorSoftButton { label: \"同步\"; requireOnline: true }");
    auto plainSoft = create("V2EditorSoftButton { label: \"预览\" }");
    EXPECT_TRUE(button->property("tappable").toBool());
    EXPECT_FALSE(busy->property("tappable").toBool()) << "busy never taps";

    OfflineState::markOffline();
    // One pass through the event loop is all the buttons get to follow the flag.
    QCoreApplication::processEvents();
    EXPECT_FALSE(button->property("tappable").toBool());
    EXPECT_FALSE(soft->property("tappable").toBool());
    EXPECT_TRUE(plainSoft->property("tappable").toBool()) << "without require-online it stays";

    OfflineState::markOnline();
    QCoreApplication::processEvents();
    EXPECT_TRUE(button->property("tappable").toBool()) << "back without the page rebuilding it";

    // The realtime half of the combined flag counts too.
    AppConnectivity::sync(false);
    // OfflineState still says online here, so the button goes off on this half alone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(button->property("tappable").toBool());
    AppConnectivity::sync(true);
}

// Takes one controller through a failure, a page that reports for itself, reduced motion and a
// page refresh. The throwing actions contain no co_await or co_return, so they are ordinary
// functions, not coroutines: the exception leaves the call itself, and refresh() has to take it
// there.
TEST_F(EditorQmlTest, ARefreshThatThrowsEndsIdleAndIsReported)
{
    V2EditorActionsController bar;
    // A failure the page does not report: the bar reports it after the minimum spin.
    bar.refresh([]() -> QCoro::Task<> { throw std::runtime_error("refresh exploded"); });
    EXPECT_TRUE(bar.localRefreshing());
    EXPECT_TRUE(bar.spinning());
    EXPECT_FALSE(bar.refreshEnabled());
    // This action is a coroutine because of its co_return. Its body must not run: a refresh asked
    // for during another is dropped.
    bar.refresh([]() -> QCoro::Task<> {
        ADD_FAILURE() << "a second refresh while one runs";
        co_return;
    });
    clock.advance(419);
    EXPECT_TRUE(bar.localRefreshing()) << "spins at least 420 ms";
    EXPECT_FALSE(OrvaneToast::overlayToast());
    clock.advance(1);
    // Advancing the clock ends the minimum spin, but the bar may need further event loop turns to
    // become idle, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return !bar.localRefreshing(); }));
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_TRUE(OrvaneToast::overlayToast()->message.contains(u"refresh exploded"));
    // Clears the first report, so that the toast checked next can only come from the second
    // refresh.
    OrvaneToast::dismiss();

    // A page that reports its own failure is not reported twice.
    bar.refresh([]() -> QCoro::Task<> {
        OrvaneToast::show(QStringLiteral("页面自己的提示"), std::nullopt, OrvaneTone::coral);
        throw std::runtime_error("already told");
    });
    clock.advance(420);
    ASSERT_TRUE(waitUntil([&] { return !bar.localRefreshing(); }));
    EXPECT_EQ(OrvaneToast::overlayToast()->message, u"页面自己的提示");

    // With reduced motion: no spin, idle as soon as the action returns.
    AmbientMotion::setPlatformDisablesAnimations(true);
    bar.refresh([]() -> QCoro::Task<> { co_return; });
    EXPECT_FALSE(bar.spinning());
    // The clock is not advanced, so becoming idle here shows that no minimum time is applied.
    ASSERT_TRUE(waitUntil([&] { return !bar.localRefreshing(); }, 2000));

    // While the page refreshes by itself the button is disabled.
    bar.setPageRefreshing(true);
    // No local refresh runs at this point; the page's flag is enough by itself.
    EXPECT_FALSE(bar.refreshEnabled());
}

// The typed form of the refresh: the bar shows it for `refreshable`, a tap
// emits refreshTapped() and spins the minimum turn, and no tap counts while
// it spins or while the page refreshes.
TEST_F(EditorQmlTest, ARefreshableBarEmitsRefreshTappedOncePerTurn)
{
    auto bar = create("import Orvane.Widgets\nV2EditorActions { width: 400; refreshable: true }");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->property("visible").toBool());
    auto *button = bar->findChild<QObject *>(QStringLiteral("v2-bottom-refresh-btn"));
    auto *state = bar->findChild<V2EditorActionsController *>();
    ASSERT_TRUE(button && state);
    EXPECT_TRUE(button->property("visible").toBool());
    // bar is held as a plain QObject, which has no refreshTapped member to point to, so the spy
    // needs the string form.
    QSignalSpy tapped(bar.get(), SIGNAL(refreshTapped()));

    // Emits the button's signal directly, which bypasses any disabled state. The later taps
    // therefore test the check made when a tap arrives.
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(tapped.size(), 1);
    EXPECT_TRUE(state->localRefreshing());
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(tapped.size(), 1) << "a tap while it spins";
    clock.advance(420);
    ASSERT_TRUE(waitUntil([&] { return !state->localRefreshing(); }));
    EXPECT_FALSE(OrvaneToast::overlayToast());

    bar->setProperty("refreshing", true);
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(tapped.size(), 1) << "a tap while the page refreshes";
    bar->setProperty("refreshing", false);
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(tapped.size(), 2);

    auto plain = create("V2EditorActions { hasBack: true }");
    // The button exists even in a bar that is not refreshable and is only hidden, which is why its
    // visibility can be read here.
    EXPECT_FALSE(plain->findChild<QObject *>(QStringLiteral("v2-bottom-refresh-btn"))->property("visible").toBool());

    // A bar with nothing to show draws nothing.
    auto empty = create("V2EditorActions {}");
    EXPECT_FALSE(empty->property("visible").toBool());
}

TEST_F(EditorQmlTest, TheActionBarIsAGlassPanelInItsBottomFrameWithTactileButtons)
{
    auto bar = create("import Orvane.Widgets\nV2EditorActions { width: 400; hasBack: true; refreshable: true }");
    ASSERT_TRUE(bar);
    auto *root = qobject_cast<QQuickItem *>(bar.get());
    // Recognises a QML type by its class name, which the engine builds from the type name followed
    // by _QML and a suffix. The walk up the superclasses is needed because an object that adds
    // properties to a type gets a class of its own on top. A null object gives false.
    const auto isA = [](const QObject *o, const char *type) {
        for (const QMetaObject *m = o ? o->metaObject() : nullptr; m; m = m->superClass())
            if (QByteArray(m->className()).startsWith(QByteArray(type) + "_QML"))
                return true;
        return false;
    };
    auto *glass = root->findChild<QQuickItem *>(QStringLiteral("v2-bottom-bar"));
    ASSERT_TRUE(glass);
    EXPECT_TRUE(isA(glass, "OrvaneGlass"));
    EXPECT_TRUE(isA(glass->parentItem() ? glass->parentItem()->parentItem() : nullptr, "OrvaneBottomFrame"));
    // 12 px in from the sides, 60 high, 8 px clear of the bottom edge.
    const QRectF place = glass->mapRectToItem(root, QRectF(0, 0, glass->width(), glass->height()));
    // 400 - 2 x 12 = 376 across; the 60 of the panel and the 8 below it make the implicit height
    // of 68.
    EXPECT_EQ(place, QRectF(12, 0, 376, 60));
    EXPECT_EQ(root->implicitHeight(), 68);
    EXPECT_EQ(glass->property("radius").toDouble(), 28);
    for (const char *name : {"v2-bottom-back-btn", "v2-bottom-refresh-btn"}) {
        auto *button = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(isA(button, "TactileIconButton")) << name;
        EXPECT_EQ(button->width(), 44) << name;
    }
    auto *back = root->findChild<QQuickItem *>(QStringLiteral("v2-bottom-back-btn"));
    EXPECT_EQ(back->property("icon").toString(), "back");
    EXPECT_EQ(back->property("iconSize").toDouble(), 19);
    EXPECT_EQ(back->property("label").toString(), "返回");
}

TEST_F(EditorQmlTest, TheCopyButtonStaysCopiedUntil1800MsAfterTheLastTap)
{
    V2CopyController copy;
    copy.copy(QStringLiteral("ORV-1"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"ORV-1");
    EXPECT_TRUE(copy.copied());
    clock.advance(1000);
    // The second tap, at 1000 ms, starts the wait again. A timer left over from the first would
    // end at 1800, only 800 ms into the next advance.
    copy.copy(QStringLiteral("ORV-2"));
    clock.advance(1799);
    EXPECT_TRUE(copy.copied());
    clock.advance(1);
    EXPECT_FALSE(copy.copied());
}

// Each controller notifies its own concern, and only when a value changes.
TEST_F(EditorQmlTest, TheBarAndTheCopyButtonNotifyOnlyWhenTheirStateChanges)
{
    V2EditorActionsController bar;
    QSignalSpy refresh(&bar, &V2EditorActionsController::refreshStateChanged);
    bar.setPageRefreshing(true);
    bar.setPageRefreshing(true);
    EXPECT_EQ(refresh.size(), 1);
    // Motion matters while refreshing (the icon stops turning), not when idle.
    AmbientMotion::setPlatformDisablesAnimations(true);
    // The bar was spinning for the page's refresh, so reduced motion changes spinning() from true
    // to false and notifies once.
    EXPECT_EQ(refresh.size(), 2);
    EXPECT_FALSE(bar.spinning());
    bar.setPageRefreshing(false);
    EXPECT_EQ(refresh.size(), 3);
    AmbientMotion::setPlatformDisablesAnimations(false);
    // When idle, spinning() is false with or without motion, so this change is not announced.
    EXPECT_EQ(refresh.size(), 3);

    V2CopyController copy;
    QSignalSpy copied(&copy, &V2CopyController::copiedChanged);
    copy.copy(QStringLiteral("ORV-1"));
    copy.copy(QStringLiteral("ORV-2"));
    // The second copy finds copied() already true, so nothing changes and only the first one
    // notifies.
    EXPECT_EQ(copied.size(), 1);
    clock.advance(V2CopyController::resetMs);
    EXPECT_EQ(copied.size(), 2);
    EXPECT_FALSE(copy.copied());
}

// A field focused below the fold scrolls its page so that the caret shows
// 20 px clear of the bottom edge, in a one-line and a multi-line field.
TEST_F(EditorQmlTest, AFocusedFieldScrollsItsPageToKeepTheCaretClearOfTheEdge)
{
    for (const char *lines : {"1", "4"}) {
        SCOPED_TRACE(lines);
        auto page =
            create(QByteArray("Flickable { width: 360; height: 400; contentHeight: column.height\n"
                              "  Column { id: column; width: 360\n"
                              "    Item { width: 1; height: 600 }\n"
                              "    V2EditorField { objectName: 'field'; width: 360; label: '标题'; maxLines: ") +
                   lines +
                   " }\n"
                   "    Item { width: 1; height: 600 } } }");
        ASSERT_TRUE(page);
        auto *flick = qobject_cast<QQuickItem *>(page.get());
        // The window is declared after the page and so is destroyed first; the page is taken out
        // of it at the end of the loop while both exist. setParentItem sets only the visual parent
        // and leaves the page owned by its pointer.
        QQuickWindow window;
        flick->setParentItem(window.contentItem());
        window.resize(360, 400);
        window.show();
        waitUntil([&] { return window.isExposed(); }, 5000);

        auto *field = flick->findChild<QQuickItem *>(QStringLiteral("field"));
        ASSERT_TRUE(field);
        QQuickItem *editor = nullptr;
        // The text item is known by its cursorRectangle, which both TextInput and TextEdit have,
        // so one search serves both line counts.
        for (auto *child : field->findChildren<QQuickItem *>())
            if (child->isVisible() && child->property("cursorRectangle").isValid() && child->isEnabled())
                editor = child;
        ASSERT_TRUE(editor);
        EXPECT_EQ(flick->property("contentY").toDouble(), 0);
        editor->forceActiveFocus();
        ASSERT_TRUE(editor->hasActiveFocus());

        // No event loop turn comes between the focus and this reading, so the page must have
        // scrolled by the time forceActiveFocus() returns.
        const QRectF caret = editor->mapRectToItem(window.contentItem(), editor->property("cursorRectangle").toRectF());
        EXPECT_NEAR(caret.bottom(), 400 - 20, 0.5);
        // The field starts at 600 in a view 400 high, so any offset up to 200 would leave it
        // wholly below the edge.
        EXPECT_GT(flick->property("contentY").toDouble(), 200);

        // Focus coming back to a caret that is in view leaves the page where it is.
        flick->setProperty("contentY", flick->property("contentY").toDouble() + 150);
        // With the page 150 further down, the caret has moved from 380 to 230 in the window and is
        // well in view.
        const double at = flick->property("contentY").toDouble();
        // Takes the focus away first; otherwise the next call would change nothing and prove
        // nothing.
        flick->forceActiveFocus();
        editor->forceActiveFocus();
        EXPECT_EQ(flick->property("contentY").toDouble(), at);
        flick->setParentItem(nullptr);
    }
}

// An obscured field is found by its name, and its text nowhere: not as a
// node's value, not as a node's text.
TEST_F(EditorQmlTest, AnObscuredFieldIsAnnouncedByItsNameAndNeverByItsText)
{
    auto field = create("import Orvane.Widgets\nV2EditorField { width: 300; label: \"口令\"; obscure: true }");
    ASSERT_TRUE(field);
    // Functions written in QML take untyped parameters as QVariant, so the argument is passed as
    // one.
    QMetaObject::invokeMethod(field.get(), "setText", Q_ARG(QVariant, QStringLiteral("sk-secret-1")));
    // Has to hold first: an empty field would pass the search below without showing anything.
    ASSERT_EQ(field->property("text").toString(), u"sk-secret-1");
    QQuickWindow window;
    auto *item = qobject_cast<QQuickItem *>(field.get());
    item->setParentItem(window.contentItem());
    const std::vector<AccessibleNode> nodes = readAccessibleTree(&window);
    EXPECT_TRUE(anyNamed(nodes, QStringLiteral("口令")));
    EXPECT_FALSE(anyTextHolds(nodes, QStringLiteral("sk-secret")));
    item->setParentItem(nullptr);
}

TEST_F(EditorQmlTest, FieldsEnforceTheLengthLimitAndTheGalleryLoadsInLightAndDark)
{
    auto field = create("V2EditorField { label: \"标题\"; maxLength: 4 }");
    ASSERT_TRUE(field);
    QMetaObject::invokeMethod(field.get(), "setText", Q_ARG(QVariant, QStringLiteral("一二三四五")));
    // Five characters go in and four stay: a text that is too long is cut, not refused.
    EXPECT_EQ(field->property("text").toString(), u"一二三四");
    auto errorField = create("V2EditorField { label: \"说明\"; maxLines: 6; errorText: \"不能为空\" }");
    EXPECT_EQ(errorField->property("lines").toInt(), 3);
    EXPECT_TRUE(errorField->property("hasError").toBool());

    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        // The tokens are shared by the whole process, so they are set before the gallery is
        // created and cleared after the loop.
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(b)));
        auto gallery = create("GalleryEditorKit {}");
        ASSERT_TRUE(gallery);
        auto *item = qobject_cast<QQuickItem *>(gallery.get());
        QQuickWindow window;
        window.setColor(AppV2Palette::of(b).background);
        item->setParentItem(window.contentItem());
        item->setPosition({16, 16});
        window.resize(int(item->width() + 32), int(item->height() + 32));
        window.show();
        waitUntil([&] { return window.isExposed(); }, 5000);
        runFor(200);
        // The test asks only that a picture exists; it is saved and its path printed for someone
        // to look at.
        const QImage shot = window.grabWindow();
        ASSERT_FALSE(shot.isNull());
        std::cout << "screenshot: "
                  << render::save(shot, b == Brightness::dark ? "gallery_editorkit_dark" : "gallery_editorkit_light")
                         .toStdString()
                  << "\n";
        item->setParentItem(nullptr);
    }
    AppTheme::appliedTokens().set(std::nullopt);
}

} // namespace
