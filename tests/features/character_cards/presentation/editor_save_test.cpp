// The card editor's save against the fake service: the refusals that send
// nothing, the create that a failed cover step turns into updates of the
// same card, and the cover change a "移除" leaves pending.
#include "card_pages_fixture.h"

#include "features/character_cards/application/character_card_editor_seed.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

using namespace orvane::charactercards;

// Saves through the editor controller and compares the editor's state with what the fake service
// received and holds. A save is either refused locally, with an error and no request, or it
// creates or updates the card first and then carries out the pending cover change. waitSaved only
// tells that saving() has fallen, not that the save succeeded, so the error or the closeRequested
// signal is checked after it. Request counts add up over a whole test and are matched by route,
// not by card.
class EditorSaveTest : public CardPagesTest {};

// The name enters through a template instead of setName, so the check made by save() is what gets
// tested. The prompt is filled in so that only the name can cause a refusal.
CharacterCardTemplate templateNamed(const QString &name)
{
    CharacterCardTemplate t;
    t.templateId = QStringLiteral("tpl-x");
    t.name = name;
    t.systemPrompt = QStringLiteral("你是评审。");
    return t;
}

TEST_F(EditorSaveTest, TheNameIsCheckedTrimmedAndCountedInUtf16UnitsBeforeAnythingIsSent)
{
    struct Case {
        const char *label;
        QString name;
        QString error; // empty: saved
    };
    const QString forty = QString(39, QChar(u'名')) + QStringLiteral(" ");
    // Length is measured in UTF-16 units, not in visible symbols: 21 emoji take 42 units and are
    // refused, although only 21 symbols are seen.
    const Case cases[] = {
        {"blank", QStringLiteral("   "), QStringLiteral("请输入角色卡名称")},
        {"41 units from a template", QString(41, QChar(u'长')), QStringLiteral("名称最多 40 个字符")},
        // 20 emoji are 40 UTF-16 units: one more unit is too long.
        {"surrogate pairs over 40 units", QString(21, QChar(u'x')).replace(u'x', QStringLiteral("😀")),
         QStringLiteral("名称最多 40 个字符")},
        {"40 units with blanks around", QStringLiteral("  ") + forty.trimmed() + QStringLiteral("  "), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Taken anew for each row, since the service's count never starts over between rows.
        const int posts = page.service().requestCount(QStringLiteral("/character-cards"), "POST");
        auto *editor = openEditor(CharacterCardEditorSeed::ofTemplate(templateNamed(c.name)));
        ASSERT_TRUE(editor);
        QSignalSpy closed(editor, &CharacterCardEditorController::closeRequested);
        editor->save();
        ASSERT_TRUE(waitSaved(editor));
        if (c.error.isEmpty()) {
            // The close signal is waited for separately, so the test does not depend on its
            // arriving before saving() falls.
            ASSERT_TRUE(page.waitUntil([&] { return closed.size() == 1; }));
            EXPECT_EQ(closed.first().first().toBool(), true);
            EXPECT_EQ(cards().cardsOf(ownerId).first().at("name").as_string(), forty.trimmed().toStdString());
        } else {
            EXPECT_EQ(editor->error(), c.error);
            // A refusal keeps the editor open, so the name can be corrected there.
            EXPECT_TRUE(closed.isEmpty());
            EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards"), "POST"), posts);
        }
    }
}

TEST_F(EditorSaveTest, AFailedCoverUploadKeepsTheCardAndTheNextSaveUpdatesItAndUploadsAgain)
{
    auto *editor = openEditor(CharacterCardEditorSeed{});
    editor->setName(QStringLiteral("审核官"));
    editor->setSystemPrompt(QStringLiteral("  逐条核对。  "));
    const QByteArray cover = encodedImage({40, 60}, "PNG");
    editor->setPendingCover(cover, QStringLiteral("image/png"));
    // The fault is limited to the cover route and to one request: the create before it succeeds,
    // and the upload of the second save goes through.
    page.service().serverError(500, onRoute("POST", QStringLiteral("/character-cards/{id}/cover")), 1);
    QSignalSpy closed(editor, &CharacterCardEditorController::closeRequested);

    editor->save();
    ASSERT_TRUE(waitSaved(editor));
    // Only the start is compared, because the reason for the failure follows the colon.
    EXPECT_TRUE(editor->error().startsWith(QStringLiteral("角色卡已保存，卡面上传失败：")))
        << editor->error().toStdString();
    EXPECT_TRUE(closed.isEmpty());
    ASSERT_EQ(cards().cardsOf(ownerId).size(), 1);
    const QString id = QString::fromStdString(std::string(cards().cardsOf(ownerId).first().at("id").as_string()));
    // The editor keeps the new card's id, and this is what turns the next save into a PATCH.
    // Without it a second POST would leave two cards.
    EXPECT_EQ(editor->createdCardId(), id);
    EXPECT_EQ(editor->pendingCoverBytes(), cover); // the cover change is still to do
    EXPECT_EQ(editor->title(), QStringLiteral("新建角色卡"));

    editor->save();
    ASSERT_TRUE(waitSaved(editor));
    ASSERT_TRUE(page.waitUntil([&] { return closed.size() == 1; })) << editor->error().toStdString();
    EXPECT_EQ(cards().cardsOf(ownerId).size(), 1);
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards/{id}"), "PATCH"), 1);
    const boost::json::object stored = *cards().card(id);
    // The prompt was typed with two blanks at each end and is stored without them.
    EXPECT_EQ(stored.at("systemPrompt").as_string(), "逐条核对。");
    ASSERT_TRUE(stored.at("coverImageId").is_string());
    EXPECT_EQ(cards().cover(QString::fromStdString(std::string(stored.at("coverImageId").as_string()))), cover);
}

TEST_F(EditorSaveTest, RemoveThenSaveDropsTheStoredCoverButANewPictureAfterRemoveIsUploadedInstead)
{
    const QByteArray oldCover = encodedImage({20, 30}, "PNG", Qt::red);
    cards().putCover(QStringLiteral("cov-old"), oldCover);
    // Both cards point at the same cover, so the second half starts from a card that the first
    // half has not touched.
    cards().addCard(ownerId, QStringLiteral("c-1"), QStringLiteral("旧卡"), {{"coverImageId", "cov-old"}});
    cards().addCard(ownerId, QStringLiteral("c-2"), QStringLiteral("另一张"), {{"coverImageId", "cov-old"}});
    // Reads the service at the moment of the call, so each editor opens on the card as it then
    // stands.
    auto card = [&](const char *id) { return cardOf(*cards().card(QString::fromLatin1(id))); };

    // "移除", then save: the stored cover goes.
    auto *editor = openEditor(CharacterCardEditorSeed::edit(card("c-1")));
    EXPECT_EQ(editor->coverKind(), CharacterCardEditorController::CoverKind::Stored);
    editor->removeCover();
    EXPECT_FALSE(editor->hasCover());
    editor->save();
    ASSERT_TRUE(waitSaved(editor));
    EXPECT_EQ(editor->error(), QString());
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards/{id}/cover"), "DELETE"), 1);
    // The field stays in the card as null; at() would throw if the key were gone.
    EXPECT_TRUE(cards().card(QStringLiteral("c-1"))->at("coverImageId").is_null());

    // "移除", then a new picture from the picker: it is uploaded, nothing is removed.
    const QByteArray newCover = encodedImage({30, 45}, "PNG", Qt::green);
    // The picker's answer must be in place before pickCover asks for it. The picture then arrives
    // asynchronously, hence the wait on the pending bytes.
    picker->chosen = {writeFile(QStringLiteral("new.png"), newCover)};
    editor = openEditor(CharacterCardEditorSeed::edit(card("c-2")));
    editor->removeCover();
    editor->pickCover();
    ASSERT_TRUE(page.waitUntil([&] { return editor->pendingCoverBytes().has_value(); }));
    // Choosing a picture cancels the removal, so a save has one cover change to make, not two.
    EXPECT_FALSE(editor->removingCover());
    EXPECT_EQ(editor->coverKind(), CharacterCardEditorController::CoverKind::Pending);
    editor->save();
    ASSERT_TRUE(waitSaved(editor));
    EXPECT_EQ(editor->error(), QString());
    // Still 1, the request made for c-1: the count covers both cards, so c-2 sent no removal.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/character-cards/{id}/cover"), "DELETE"), 1);
    const auto &cover = cards().card(QStringLiteral("c-2"))->at("coverImageId");
    ASSERT_TRUE(cover.is_string());
    EXPECT_NE(cover.as_string(), "cov-old");
    EXPECT_EQ(cards().cover(QString::fromStdString(std::string(cover.as_string()))), newCover);
}

} // namespace
} // namespace orvane::test
