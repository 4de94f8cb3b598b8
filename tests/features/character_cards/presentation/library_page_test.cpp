// 角色卡库 against the fake service: the grid's columns by the width it has,
// the faces' monograms and excerpts, templates saved one at a time, the
// reload after the editor saved (and not after back), deleting, and the
// import's refusal shown as an error toast.
#include "card_pages_fixture.h"

#include "features/character_cards/api/character_card_library_controller.h"
#include "features/character_cards/application/character_cards_page_controller.h"

#include "shared/widgets/toast/orvane_toast.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>

#include "support/run_until.h"

namespace orvane::test {
namespace {

using namespace orvane::charactercards;

// Checks the card faces' layout and text rules as plain functions, then the library page itself,
// loaded inside a navigator over the fake service. The page tests click items found by name and
// compare the result on screen with the page controller and the service's request counts. SetUp
// stores two templates and one card before the page loads, so the library starts with one card of
// its own. Clicks start asynchronous work, so an expected change is waited for, while an expected
// absence is checked after letting the event loop run for 300 ms.
TEST(CharacterCardFaceRules, ColumnsMonogramsAndExcerpts)
{
    // 580 and 820 are the first widths with three and four columns; 579.9 shows that the width is
    // not rounded up before it is compared.
    const std::pair<double, int> columns[] = {{0, 2}, {579, 2}, {579.9, 2}, {580, 3}, {819, 3}, {820, 4}, {2000, 4}};
    for (const auto &[width, expected] : columns)
        EXPECT_EQ(characterCardGridColumns(width), expected) << width;

    // The monogram is the first character after trimming, and a question mark when nothing is
    // left.
    const std::pair<QString, QString> monograms[] = {{QStringLiteral("  林知远 "), QStringLiteral("林")},
                                                     {QStringLiteral("   "), QStringLiteral("?")},
                                                     {QString(), QStringLiteral("?")},
                                                     {QStringLiteral("Ada"), QStringLiteral("A")}};
    for (const auto &[name, expected] : monograms)
        EXPECT_EQ(characterCardMonogram(name), expected) << name.toStdString();

    CharacterCard card;
    // Each line break becomes one blank and runs are not merged, so the empty line leaves two
    // blanks. Once a description is set, it is used instead of the prompt.
    card.systemPrompt = QStringLiteral("第一行\n第二行\n\n第三行");
    EXPECT_EQ(characterCardExcerpt(card), QStringLiteral("第一行 第二行  第三行"));
    card.description = QStringLiteral("简介在前");
    EXPECT_EQ(characterCardExcerpt(card), QStringLiteral("简介在前"));
}

class LibraryPageTest : public CardPagesTest {
protected:
    // The margins take 32 of the 612, so the grid starts at 580, the narrowest width with three
    // columns.
    LibraryPageTest() : CardPagesTest(QSize(612, 900)) {}

    // The base must run first: it signs in and sets ownerId, which addCard needs.
    void SetUp() override
    {
        CardPagesTest::SetUp();
        cards().addTemplate(QStringLiteral("tpl-1"), QStringLiteral("产品助理"), {{"roleTag", "产品"}});
        cards().addTemplate(QStringLiteral("tpl-2"), QStringLiteral("代码审查员"));
        cards().addCard(ownerId, QStringLiteral("c-1"), QStringLiteral("写作搭档"),
                        {{"description", "陪你改稿"}, {"roleTag", "写作"}});
    }
    // Returns only after the stored card's tile has appeared or the wait has given up. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    QQuickItem *loadLibrary()
    {
        QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/character-cards-test/CardsInNavigator.qml")));
        EXPECT_TRUE(root) << "load: " << page.loadErrors().toStdString();
        EXPECT_TRUE(page.waitOnScreen(QStringLiteral("character-card-row-c-1")));
        return root;
    }
    CharacterCardsPageController *library() { return page.container().notifier(characterCardsPageProvider); }
    int libraryFetches() { return page.service().requestCount(QStringLiteral("/character-cards"), "GET"); }
};

TEST_F(LibraryPageTest, TheGridTakesItsColumnsFromTheWidthItHas)
{
    loadLibrary();
    // Watches the card model for as long as the test runs; in Warning mode a broken model rule is
    // logged and does not by itself fail the test.
    QAbstractItemModelTester tester(library()->cards(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // The content is the window less 16 at each side (up to 960).
    for (const auto &[gridWidth, expected] : {std::pair{579, 2}, {580, 3}, {819, 3}, {820, 4}}) {
        page.resize(QSize(gridWidth + 32, 900));
        QQuickItem *grid = page.findOnScreen(QStringLiteral("character-cards-grid"));
        ASSERT_TRUE(grid);
        // Layout follows the resize later, so the columns and tile sizes mean nothing until the
        // grid has reached its new width.
        ASSERT_TRUE(page.waitUntil([&] { return qRound(grid->width()) == gridWidth; })) << grid->width();
        EXPECT_EQ(grid->property("columns").toInt(), expected) << gridWidth;
        QQuickItem *tile = page.findOnScreen(QStringLiteral("character-card-row-c-1"));
        ASSERT_TRUE(tile);
        // Tiles share what is left after gaps of 12. At 580 that is (580 - 24) / 3, about 185.33
        // wide and 278 high; at 820 it is (820 - 36) / 4 = 196 wide and 294 high.
        EXPECT_DOUBLE_EQ(tile->height(), tile->width() * 1.5);
        EXPECT_DOUBLE_EQ(tile->width(), (gridWidth - 12.0 * (expected - 1)) / expected);
    }
}

TEST_F(LibraryPageTest, TwoQuickTemplateSavesMakeOneCard)
{
    loadLibrary();
    // Holding back the first answer for 300 ms keeps that save running while the second one is
    // tried.
    page.service().delayResponses(300, onRoute("POST", QStringLiteral("/character-cards")), 1);
    EXPECT_TRUE(library()->saveTemplate(QStringLiteral("tpl-1")));
    // The lock covers all templates together: a different template is refused too, and its button
    // is disabled.
    EXPECT_FALSE(library()->saveTemplate(QStringLiteral("tpl-2")));
    QQuickItem *second = page.findOnScreen(QStringLiteral("save-template-tpl-2"));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isEnabled());
    page.click(second);
    ASSERT_TRUE(page.waitUntil([&] { return !library()->templateSaving()->busy(); }));
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards"), "POST"), 1);
    // The seeded card and the one new card; the new one comes first.
    ASSERT_EQ(cards().cardsOf(ownerId).size(), 2);
    EXPECT_EQ(cards().cardsOf(ownerId).first().at("name").as_string(), "产品助理");
    // The library reloads and shows the new card.
    EXPECT_TRUE(page.waitUntil([&] { return library()->ownCardsLabel() == QStringLiteral("我的角色卡（2）"); }));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

TEST_F(LibraryPageTest, BackFromTheEditorDoesNotReloadTheLibraryButASaveDoes)
{
    loadLibrary();
    page.click(page.findOnScreen(QStringLiteral("character-card-row-c-1")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("character-card-name-input")));
    // Lets any fetch still under way finish, so that it is not counted after the baseline.
    runFor(300);
    const int before = libraryFetches();

    page.click(page.findOnScreen(QStringLiteral("v2-bottom-back-btn")));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("character-card-name-input")); }));
    runFor(300);
    EXPECT_EQ(libraryFetches(), before);

    page.click(page.findOnScreen(QStringLiteral("character-card-row-c-1")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("character-card-name-input")));
    cards().card(QStringLiteral("c-1"))->insert_or_assign("roleTag", "改稿");
    page.click(page.findOnScreen(QStringLiteral("save-character-card-button")));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("character-card-name-input")); }));
    // The editor can be gone before the reload's request arrives, so the count gets a wait of its
    // own.
    ASSERT_TRUE(page.waitUntil([&] { return libraryFetches() > before; }));
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards/{id}"), "PATCH"), 1);
}

TEST_F(LibraryPageTest, NewOpensAnEmptyEditorWhoseExampleDialogFillsIt)
{
    loadLibrary();
    page.click(page.findOnScreen(QStringLiteral("create-character-card-button")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("show-md-example-button")));
    QQuickItem *name = page.findOnScreen(QStringLiteral("character-card-name-input"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QString());
    page.click(page.findOnScreen(QStringLiteral("show-md-example-button")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("apply-md-example-button")));
    QQuickItem *example = page.findOnScreen(QStringLiteral("md-example-text"));
    ASSERT_TRUE(example);
    EXPECT_EQ(example->property("text").toString().count(u'\n'), 15);
    page.click(page.findOnScreen(QStringLiteral("apply-md-example-button")));
    // The text is applied to the editor underneath; the dialog has to be gone before the fields
    // are read. `name` is still the same input as before the dialog opened.
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("apply-md-example-button")); }));
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("资深架构师"));
    QQuickItem *prompt = page.findOnScreen(QStringLiteral("character-card-prompt-input"));
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->property("text").toString().startsWith(QStringLiteral("## 角色定位")));
}

TEST_F(LibraryPageTest, ADeleteAsksFirstAndTheTileGoesAfterTheReload)
{
    loadLibrary();
    page.click(page.findOnScreen(QStringLiteral("delete-character-card-c-1")));
    // The dialog's buttons are found by their accessible names, and named() skips invisible items,
    // so a null result means the question has closed.
    ASSERT_TRUE(page.waitUntil([&] { return named(QStringLiteral("取消")) != nullptr; }));
    page.click(named(QStringLiteral("取消")));
    ASSERT_TRUE(page.waitUntil([&] { return named(QStringLiteral("取消")) == nullptr; }));
    // Gives a delete sent in spite of the cancel time to reach the service before the count is
    // read.
    runFor(300);
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards/{id}"), "DELETE"), 0);

    page.click(page.findOnScreen(QStringLiteral("delete-character-card-c-1")));
    ASSERT_TRUE(page.waitUntil([&] { return named(QStringLiteral("删除")) != nullptr; }))
        << (named(QStringLiteral("取消")) ? "the question is open" : "no question");
    page.click(named(QStringLiteral("删除")));
    // c-1 was the only card, so the empty row appears once the reloaded list comes back without
    // it.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("character-cards-empty-row")));
    EXPECT_TRUE(cards().cardsOf(ownerId).isEmpty());
    EXPECT_EQ(library()->ownCardsLabel(), QStringLiteral("我的角色卡（0）"));
}

TEST_F(LibraryPageTest, RefusedFilesShowAnErrorToastAndOpenNoEditor)
{
    // The toast and its overlay are shared by the whole process, so the test starts from a reset
    // state and detaches and resets again at its end.
    OrvaneToast::resetForTesting();
    OrvaneToast::attachOverlay();
    QStringList shown;
    // Samples the toast now showing, so it collects only while something polls it, here the waits.
    // Only coral toasts count, and a message equal to the last one is not added again, so one
    // toast seen by many polls is one entry.
    auto toasts = [&] {
        if (const auto &toast = OrvaneToast::overlayToast(); toast && toast->tone == OrvaneTone::coral) {
            if (shown.isEmpty() || shown.last() != toast->message)
                shown << toast->message;
        }
        return shown;
    };
    loadLibrary();
    // The limit is 5 × 1024 × 1024 = 5,242,880 bytes; this file is one byte over.
    picker->chosen = {writeFile(QStringLiteral("big.md"), QByteArray(5'242'881, 'a'))};
    page.click(page.findOnScreen(QStringLiteral("import-character-card-file-button")));
    ASSERT_TRUE(page.waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(shown, QStringList{QStringLiteral("文件超过 5 MB 上限")});
    runFor(300);
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("character-card-name-input")));

    // A .png that holds no card is refused the same way.
    picker->chosen = {writeFile(QStringLiteral("plain.png"), encodedImage({8, 8}, "PNG"))};
    page.click(page.findOnScreen(QStringLiteral("import-character-card-file-button")));
    // `shown` keeps the first refusal, so the second one brings it to two.
    ASSERT_TRUE(page.waitUntil([&] { return toasts().size() == 2; }));
    EXPECT_EQ(shown.last(), QStringLiteral("未检测到有效的 PNG 角色卡数据。"));
    runFor(300);
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("character-card-name-input")));

    // A file of exactly 5 MB opens the editor with its persona.
    QByteArray md = "---\nname: 大文件\n---\n";
    // The header's own bytes are subtracted, so the file is exactly 5,242,880 bytes: the limit
    // itself is still accepted.
    md.append(QByteArray(5'242'880 - md.size(), 'b'));
    picker->chosen = {writeFile(QStringLiteral("ok.md"), md)};
    page.click(page.findOnScreen(QStringLiteral("import-character-card-file-button")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("character-card-name-input")));
    // Still the two earlier refusals, so the accepted file raised no error toast.
    EXPECT_EQ(toasts().size(), 2);
    OrvaneToast::detachOverlay();
    OrvaneToast::resetForTesting();
}

} // namespace
} // namespace orvane::test
