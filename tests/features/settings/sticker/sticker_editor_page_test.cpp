// The sticker editor page in a navigator: 返回 and the navigator's pop (the
// swipe-back's way out) ask before a changed sticker is dropped, a save
// closes the page; and the hub's fun-lab entry reaches it.
#include "features/settings/api/settings_face.h"
#include "features/settings/application/sticker/sticker_editor_controller.h"
#include "features/shell/shell_fixture.h"
#include "shared/widgets/guard/unsaved_changes_guard.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "support/fake_service/fake_service.h"
#include "support/page/page_harness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using settings::StickerEditorController;

// Pushes the sticker editor onto a navigator and checks how it can be left. The navigator's depth
// tells the state apart: 1 is the page underneath, 2 the editor, 3 the question over the editor.
// Each way out runs through the guard, which asks only when the draft differs from what the editor
// opened with, and closing the question's route with true or false gives the answer. The last test
// takes the real way in, through the shell.
class StickerEditorPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::registerSettingsProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        // root and navigator are the same object: root is used to call the function declared in
        // QML, navigator for the typed interface.
        root = page.loadUrl(QUrl(QStringLiteral("qrc:/sticker-test/StickerEditorInNavigator.qml")));
        ASSERT_TRUE(root) << page.loadErrors().toStdString();
        navigator = qobject_cast<OrvaneNavigator *>(root);
        ASSERT_TRUE(navigator);
    }

    // Pushes the editor and waits for its body.
    StickerEditorController *openEditor()
    {
        // The editor popped before has gone.
        if (!page.waitUntil([this] { return !page.findOnScreen(QStringLiteral("sticker-editor")); }))
            return nullptr;
        // Calls a function of the test's QML root, which pushes the editor as a route.
        QMetaObject::invokeMethod(root, "openEditor");
        // The depth changes on the push, but the body may appear later, so both are awaited.
        if (!page.waitFor(navigator, "depth", 2) || !page.waitOnScreen(QStringLiteral("sticker-editor")))
            return nullptr;
        auto *editor = page.findOnScreen(QStringLiteral("sticker-editor"))
                           ->property("controller")
                           .value<StickerEditorController *>();
        // The draft starts from the profile: a change made before it arrived would be replaced.
        if (!editor || !page.waitUntil([editor] { return editor->ready(); }))
            return nullptr;
        return editor;
    }
    UnsavedChangesGuard *guard()
    {
        // Gives null when no editor is on screen, as the guard belongs to the page. Callers test
        // for it wherever the page may be gone.
        return qobject_cast<UnsavedChangesGuard *>(page.findOnScreen(QStringLiteral("sticker-editor-guard")));
    }
    // 返回, as a tap emits it (the page may go with the tap).
    void tapBack()
    {
        QQuickItem *back = page.findOnScreen(QStringLiteral("v2-bottom-back-btn"));
        ASSERT_TRUE(back);
        QMetaObject::invokeMethod(back, "clicked");
    }
    void clickOnScreen(const QString &name)
    {
        QQuickItem *item = page.findOnScreen(name);
        ASSERT_TRUE(item) << name.toStdString();
        // A control below the visible part of the page would not receive the click, so it is
        // scrolled into view first.
        page.scrollIntoView(item);
        page.click(item);
    }

    PageHarness page{QSize(480, 900)};
    QQuickItem *root = nullptr;
    OrvaneNavigator *navigator = nullptr;
};

TEST_F(StickerEditorPageTest, LeavingAChangedStickerAsksFirst)
{
    // Unchanged, 返回 leaves at once.
    ASSERT_TRUE(openEditor());
    tapBack();
    // Back at depth 1 without a question, because the draft was not changed.
    ASSERT_TRUE(page.waitFor(navigator, "depth", 1));

    // A changed shape: 返回 asks, and the editor stays until the answer.
    StickerEditorController *editor = openEditor();
    ASSERT_TRUE(editor);
    clickOnScreen(QStringLiteral("sticker-shape-5"));
    // Makes sure the tap took effect; otherwise there would be no change to ask about and the wait
    // below would fail for an unclear reason.
    ASSERT_EQ(editor->shape(), 5);
    // Remembered so that the check after the answer can tell the same editor from another page at
    // the same depth.
    OrvaneRoute *editorRoute = navigator->currentRoute();
    tapBack();
    ASSERT_TRUE(page.waitUntil([&] { return guard() && guard()->questionCount() == 1; }));
    ASSERT_TRUE(page.waitFor(navigator, "depth", 3)) << "the question opens over the editor";
    // 继续编辑.
    navigator->currentRoute()->close(false);
    // Closing with false removes only the question, so the depth falls from 3 to 2.
    ASSERT_TRUE(page.waitFor(navigator, "depth", 2));
    // The condition is never true, so this lets events run for the full time. A pop that came late
    // would show in the next check.
    page.waitUntil([] { return false; }, 200);
    EXPECT_EQ(navigator->currentRoute(), editorRoute) << "keeping the changes keeps the page";
    EXPECT_EQ(editor->shape(), 5);

    // The swipe-back leaves through the navigator's pop, which asks too.
    navigator->maybePop();
    // The count belongs to the same guard and goes on from the first question, so it is 2 here.
    ASSERT_TRUE(page.waitUntil([&] { return guard()->questionCount() == 2; }));
    ASSERT_TRUE(page.waitFor(navigator, "depth", 3));
    // 放弃修改.
    navigator->currentRoute()->close(true);
    // Closing with true takes the question and the editor away together, from depth 3 to 1.
    ASSERT_TRUE(page.waitFor(navigator, "depth", 1));
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me"), "PATCH"), 0) << "nothing was saved";

    // Changed back to what it opened with, there is nothing to ask.
    editor = openEditor();
    ASSERT_TRUE(editor);
    const int shape = editor->shape();
    // The starting shape is not assumed: 5 is used unless the sticker already has it, then 6, so
    // the first call is a real change.
    editor->setShape(shape == 5 ? 6 : 5);
    editor->setShape(shape);
    // The draft is compared by value with the one it opened with, so changing something and
    // changing it back leaves nothing to ask.
    EXPECT_FALSE(editor->dirty());
    navigator->maybePop();
    ASSERT_TRUE(page.waitFor(navigator, "depth", 1));
}

TEST_F(StickerEditorPageTest, SavingWritesTheStickerAndClosesThePage)
{
    StickerEditorController *editor = openEditor();
    ASSERT_TRUE(editor);
    QQuickItem *field = page.findOnScreen(QStringLiteral("sticker-glyph-input"));
    ASSERT_TRUE(field);
    QQuickItem *line = nullptr;
    // The named item only wraps the text input, and its inner item is found by class name because
    // that class is not part of Qt's public API.
    for (QQuickItem *item : field->findChildren<QQuickItem *>())
        if (item->inherits("QQuickTextInput"))
            line = item;
    ASSERT_TRUE(line);
    // Emptied first, because the characters already in the field would count towards the limit of
    // four.
    line->setProperty("text", QString());
    page.typeText(line, QStringLiteral("春夏秋冬雪"));
    // Five characters are typed and four are kept, in the controller's draft as well as in the
    // field.
    EXPECT_EQ(editor->glyph(), u"春夏秋冬");
    EXPECT_EQ(line->property("text").toString(), u"春夏秋冬") << "the field refuses a fifth character";
    clickOnScreen(QStringLiteral("sticker-border-3"));
    clickOnScreen(QStringLiteral("sticker-save"));
    // The draft was changed, yet saving closes the page with no question in between.
    ASSERT_TRUE(page.waitFor(navigator, "depth", 1));
    // The guard is usually gone with the page by now, and a missing guard counts as no question.
    EXPECT_EQ(guard() ? guard()->questionCount() : 0, 0);
    FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    // The account is read from the service after the page has closed, so this checks what was
    // stored and not the draft. The type is tested before as_object() below relies on it.
    ASSERT_TRUE(me && me->sticker.is_object());
    EXPECT_EQ(me->sticker.as_object().at("glyph"), "春夏秋冬");
    EXPECT_EQ(me->sticker.as_object().at("border"), 3);
}

TEST(StickerEditorEntry, TheHubOpensTheFunLabWhoseRowPushesTheEditor)
{
    // Uses the whole shell in a wide window in place of the small navigator above, since the path
    // through the hub exists only there.
    ShellFixture f(QSize(1100, 800));
    ASSERT_TRUE(f.open());
    f.shell->switchTab(3);
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("account-fun-lab")));
    QQuickItem *entry = f.page.findOnScreen(QStringLiteral("account-fun-lab"));
    f.page.scrollIntoView(entry);
    f.page.click(entry);
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("fun-lab-sticker")));
    // The tab's pane has a navigator of its own, and the route names below are read from that one.
    OrvaneNavigator *pane = f.split(3)->navigator();
    ASSERT_TRUE(pane && pane->currentRoute());
    EXPECT_EQ(pane->currentRoute()->name(), u"fun-lab");
    EXPECT_TRUE(f.page.findOnScreen(QStringLiteral("FunLabPage")));
    // The row pushes the editor in the same pane, so the pane's current route changes from fun-lab
    // to sticker-editor.
    f.page.click(f.page.findOnScreen(QStringLiteral("fun-lab-sticker")));
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("sticker-editor")));
    ASSERT_TRUE(pane->currentRoute());
    EXPECT_EQ(pane->currentRoute()->name(), u"sticker-editor");
    auto *editor = f.page.findOnScreen(QStringLiteral("sticker-editor"))
                       ->property("controller")
                       .value<StickerEditorController *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name(), u"测试用户") << "the signed-in user's own sticker";
}

} // namespace
} // namespace orvane::test
