// What a file read for review does to the editor: it opens a new card with
// the file's fields, or, imported into an open editor, fills only the empty
// basics, always replaces the prompt, and says what it was.
#include "card_pages_fixture.h"

#include "features/character_cards/application/character_card_editor_seed.h"
#include "features/character_cards/domain/character_card_codec.h"

namespace orvane::test {
namespace {

using namespace orvane::charactercards;

// Hands ready-made parse results to the editor controller and checks which fields, notice and
// cover state follow; no file is picked or parsed. A result enters either through applyImport on
// an open editor, which respects what is already typed, or through the seed of a new editor, which
// starts from the file. Both act at once, so the tests read the editor right after the call
// without waiting, and nothing is saved.
class EditorImportTest : public CardPagesTest {};

// Without `image` the cover bytes stay unset, and that is the only difference between the two
// kinds, so it is what makes the editor call the source a PNG card or an .md persona.
ParsedCharacterCardImport parsedFile(bool image, bool truncated)
{
    ParsedCharacterCardImport p;
    p.name = QStringLiteral("文件里的名字");
    p.roleTag = QStringLiteral("文件标签");
    p.description = QString(); // present but empty: never fills a field
    p.systemPrompt = QStringLiteral("## 角色定位\n来自文件。");
    if (image)
        p.coverBytes = encodedImage({8, 12}, "PNG");
    p.truncated = truncated;
    return p;
}

TEST_F(EditorImportTest, AnImportFillsOnlyEmptyBasicsReplacesThePromptAndNamesWhatItRead)
{
    struct Case {
        bool image;
        bool truncated;
        QString notice;
    };
    const Case cases[] = {
        {true, true, QStringLiteral("已导入 PNG 角色卡（超长部分已截断）")},
        {false, true, QStringLiteral("已导入 .md 人设（超长部分已截断）")},
        {true, false, QStringLiteral("已导入 PNG 角色卡")},
        {false, false, QStringLiteral("已导入 .md 人设")},
    };
    // Each row needs its own editor, because the first import already fills the role tag and would
    // hide whether the next one does.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        auto *editor = openEditor(CharacterCardEditorSeed{});
        editor->setName(QStringLiteral("我起的名字"));
        // Three blanks count as empty, so the file's tag replaces them, while the name and
        // description typed here stay. The prompt is replaced although it has text.
        editor->setRoleTag(QStringLiteral("   "));
        editor->setDescription(QStringLiteral("我的简介"));
        editor->setSystemPrompt(QStringLiteral("旧的人设"));
        // Marking the cover for removal first makes both outcomes visible: an image becomes the
        // pending cover and clears the mark, while an .md file leaves the mark standing.
        editor->removeCover();
        editor->applyImport(parsedFile(c.image, c.truncated));
        EXPECT_EQ(editor->name(), QStringLiteral("我起的名字"));
        EXPECT_EQ(editor->roleTag(), QStringLiteral("文件标签"));
        EXPECT_EQ(editor->description(), QStringLiteral("我的简介"));
        EXPECT_EQ(editor->systemPrompt(), QStringLiteral("## 角色定位\n来自文件。"));
        EXPECT_EQ(editor->notice(), c.notice);
        EXPECT_EQ(editor->pendingCoverBytes().has_value(), c.image);
        EXPECT_EQ(editor->removingCover(), !c.image);
    }
}

TEST_F(EditorImportTest, AnEditorOpenedFromATruncatedImageCardStartsWithItsPictureAndTheNotice)
{
    const ParsedCharacterCardImport parsed = parsedFile(true, true);
    auto *editor = openEditor(CharacterCardEditorSeed::ofImport(parsed));
    EXPECT_EQ(editor->title(), QStringLiteral("新建角色卡"));
    EXPECT_EQ(editor->name(), QStringLiteral("文件里的名字"));
    EXPECT_EQ(editor->description(), QString());
    // Opening from a truncated file names the limit that was applied, unlike applyImport, which
    // only adds a suffix to its own line.
    EXPECT_EQ(editor->notice(), QStringLiteral("角色人设超出上限，已保留前 32,000 字。"));
    EXPECT_EQ(editor->pendingCoverBytes(), parsed.coverBytes);
    // parsedFile sets no content type; the editor supplies PNG for an imported cover.
    EXPECT_EQ(editor->pendingCoverContentType(), QStringLiteral("image/png"));
    EXPECT_TRUE(editor->pendingCoverSource().startsWith(QStringLiteral("data:image/png;base64,")));
}

TEST_F(EditorImportTest, TheMarkdownExampleFillsEmptyBasicsAndThePromptAndLeavesTheLinesAlone)
{
    auto *editor = openEditor(CharacterCardEditorSeed{});
    editor->setRoleTag(QStringLiteral("我的标签"));
    editor->removeCover();
    editor->applyImport(parsedFile(false, false)); // a notice to keep
    // The import has just filled the name, and the example writes only into empty basics, so the
    // name must be cleared for it to be filled again.
    editor->setName(QString());
    editor->applyMarkdownExample();
    EXPECT_EQ(editor->markdownExample().count(u'\n'), 15);
    EXPECT_EQ(editor->name(), QStringLiteral("资深架构师"));
    EXPECT_EQ(editor->roleTag(), QStringLiteral("我的标签"));
    EXPECT_TRUE(editor->systemPrompt().startsWith(QStringLiteral("## 角色定位\n你是一位经验丰富的资深软件架构师")));
    // The example sets no notice of its own, so the line from the earlier import is still there.
    EXPECT_EQ(editor->notice(), QStringLiteral("已导入 .md 人设"));
}

} // namespace
} // namespace orvane::test
