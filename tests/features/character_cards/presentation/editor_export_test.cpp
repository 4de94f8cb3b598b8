// The card editor's PNG export: the picture each row of the sheet draws the
// card on, the file name, the save panel and its file-dialog fallback, and
// the lines the page shows afterwards.
#include "card_pages_fixture.h"

#include "features/character_cards/application/character_card_editor_seed.h"
#include "features/character_cards/domain/character_card_codec.h"

#include <QImageReader>
#include <QSignalSpy>

namespace orvane::test {
namespace {

using namespace orvane::charactercards;
using Picture = CharacterCardEditorController::ExportPicture;

// Runs exports on the editor controller, with no page loaded, and reads the written PNG back from
// the temporary folder to check its pixel size and the card embedded in it. Each export scripts a
// picker's savePath first, calls exportCard, waits until exporting() falls, and only then looks at
// the error, the notice and the file. Which picker answers is decided by servePanel: SetUp leaves
// the panel absent, so a save goes to `picker` until a test turns the panel on. Covers already
// stored are put into the fake service and reach the editor as a card's coverImageId.
class EditorExportTest : public CardPagesTest {
protected:
    // QImageReader opens the closed buffer itself, and naming the format makes it accept PNG only.
    // Empty or non-PNG bytes give an invalid size, so a file that was never written fails the
    // comparison instead of crashing.
    QSize pixelSize(const QByteArray &png)
    {
        QBuffer buffer;
        buffer.setData(png);
        QImageReader reader(&buffer, "png");
        return reader.size();
    }
};

TEST_F(EditorExportTest, AJpegCoverIsExportedAsAPngCardUnderTheCleanedNameThroughTheSaveDialogFallback)
{
    auto *editor = openEditor(CharacterCardEditorSeed{});
    // The name takes two routes: the file name is trimmed and has each of `/`, `:` and `?` turned
    // into an underscore, giving a_b_c_.png, while the embedded card is only trimmed and keeps
    // a/b:c?.
    editor->setName(QStringLiteral(" a/b:c? "));
    editor->setRoleTag(QStringLiteral("审核官"));
    editor->setSystemPrompt(QStringLiteral("逐条核对。"));
    // A JPEG at 60 by 90 shows two things at the end: the bytes were converted to PNG, and the
    // picture kept its own size.
    editor->setPendingCover(encodedImage({60, 90}, "JPEG"), QStringLiteral("image/jpeg"));
    // The spy has to exist before requestExport, because the count is checked straight after the
    // call with no wait.
    QSignalSpy asked(editor, &CharacterCardEditorController::exportChoiceNeeded);
    editor->requestExport();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().first().toBool()); // the chosen picture can be offered

    const QString target = files.filePath(QStringLiteral("chosen.png"));
    picker->savePath = target;
    editor->exportCard(Picture::Existing);
    ASSERT_TRUE(waitExported(editor));

    EXPECT_EQ(editor->error(), QString());
    // Through the file dialog the notice ends with the chosen path; through the system panel it
    // stops before the colon, as the table in the next test shows.
    EXPECT_EQ(editor->notice(), QStringLiteral("已导出标准 PNG 角色卡：") + target);
    ASSERT_EQ(picker->saves.size(), 1);
    EXPECT_EQ(picker->saves.first().first, QStringLiteral("a_b_c_.png"));
    EXPECT_EQ(picker->saves.first().second, QStringLiteral("image/png"));
    const QByteArray written = readFile(target);
    ASSERT_TRUE(isPngBytes(written));
    EXPECT_EQ(pixelSize(written), QSize(60, 90));
    // Reading the file with the import parser closes the loop: an exported card can be imported
    // again with its fields intact.
    const auto parsed = parseCharacterCardPng(written);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, QStringLiteral("a/b:c?"));
    EXPECT_EQ(parsed->roleTag, QStringLiteral("审核官"));
    EXPECT_EQ(parsed->systemPrompt, QStringLiteral("逐条核对。"));
    // The export never saves the card.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards"), "POST"), 0);
}

TEST_F(EditorExportTest, TheDefaultFaceIsA512By768PngAndThePanelsAnswersGiveTheirLines)
{
    struct Case {
        const char *label;
        bool panel;                // the system save panel is there
        std::optional<QString> at; // where the dialog saves (none: cancelled)
        QString notice;
    };
    const QString target = files.filePath(QStringLiteral("face.png"));
    // The rows cross both dialogs with both answers. A cancelled dialog is no failure: it leaves
    // the error and the notice empty and writes nothing.
    const Case cases[] = {
        {"panel saves", true, target, QStringLiteral("已导出标准 PNG 角色卡")},
        {"panel cancelled", true, std::nullopt, QString()},
        {"fallback saves", false, target, QStringLiteral("已导出标准 PNG 角色卡：") + target},
        {"fallback cancelled", false, std::nullopt, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one target, so a file left by "panel saves" would fail the existence
        // check of "panel cancelled", or let a later save pass without writing.
        QFile::remove(target);
        // The channel is registered again for each row, before the export that uses it, and only
        // the picker that will answer gets this row's path.
        servePanel(c.panel);
        (c.panel ? panel : picker)->savePath = c.at;
        auto *editor = openEditor(CharacterCardEditorSeed{});
        editor->setName(QStringLiteral("林知远"));
        editor->setDescription(QStringLiteral("资深架构师"));
        // exportCard works without requestExport before it; the request only raises the question
        // of which picture to use.
        editor->exportCard(Picture::Default);
        ASSERT_TRUE(waitExported(editor));
        EXPECT_EQ(editor->error(), QString());
        EXPECT_EQ(editor->notice(), c.notice);
        if (c.at) {
            const QByteArray written = readFile(target);
            EXPECT_EQ(pixelSize(written), QSize(512, 768));
            ASSERT_TRUE(parseCharacterCardPng(written));
            EXPECT_EQ(parseCharacterCardPng(written)->description, QStringLiteral("资深架构师"));
        } else {
            EXPECT_FALSE(QFile::exists(target));
        }
    }
}

TEST_F(EditorExportTest, TheCurrentCoverIsOfferedOnlyWhenThereIsAPictureNotMarkedForRemoval)
{
    cards().putCover(QStringLiteral("cov-1"), encodedImage({20, 30}, "PNG"));
    cards().addCard(ownerId, QStringLiteral("c-1"), QStringLiteral("有卡面"), {{"coverImageId", "cov-1"}});
    // The round trip through JSON gives the seed the fields a client would read, coverImageId
    // included.
    const CharacterCard stored = cardOf(*cards().card(QStringLiteral("c-1")));

    auto *fresh = openEditor(CharacterCardEditorSeed{});
    EXPECT_FALSE(fresh->canExportCurrentCover());
    // A picture that was only chosen, and never saved, is enough to be offered.
    fresh->setPendingCover(encodedImage({4, 6}, "PNG"), QStringLiteral("image/png"));
    EXPECT_TRUE(fresh->canExportCurrentCover());

    auto *edited = openEditor(CharacterCardEditorSeed::edit(stored));
    EXPECT_TRUE(edited->canExportCurrentCover());
    // Nothing is saved here, so the service still holds the cover; the mark alone withdraws the
    // offer.
    edited->removeCover();
    EXPECT_FALSE(edited->canExportCurrentCover());

    // Without a name the sheet is not offered at all.
    edited->setName(QStringLiteral("  "));
    // Two blanks count as no name. The refusal is immediate, so the error can be read without
    // waiting.
    QSignalSpy asked(edited, &CharacterCardEditorController::exportChoiceNeeded);
    edited->requestExport();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(edited->error(), QStringLiteral("导出前请先填写角色名称"));
}

TEST_F(EditorExportTest, TheStoredCoverIsDownloadedForTheExportAndKeptAsItsPicture)
{
    const QByteArray cover = encodedImage({24, 36}, "PNG", Qt::darkCyan);
    cards().putCover(QStringLiteral("cov-9"), cover);
    cards().addCard(ownerId, QStringLiteral("c-9"), QStringLiteral("封面卡"), {{"coverImageId", "cov-9"}});
    auto *editor = openEditor(CharacterCardEditorSeed::edit(cardOf(*cards().card(QStringLiteral("c-9")))));
    const QString target = files.filePath(QStringLiteral("cover.png"));
    picker->savePath = target;
    // The seed carries only the cover's id, so this export has to fetch the bytes. The single
    // request counted below covers opening and export together, and 24 by 36 rules out the 512 by
    // 768 default face.
    editor->exportCard(Picture::Existing);
    ASSERT_TRUE(waitExported(editor));
    EXPECT_EQ(editor->error(), QString());
    EXPECT_EQ(pixelSize(readFile(target)), QSize(24, 36));
    EXPECT_EQ(cards().coverRequests(QStringLiteral("cov-9")), 1);
}

} // namespace
} // namespace orvane::test
