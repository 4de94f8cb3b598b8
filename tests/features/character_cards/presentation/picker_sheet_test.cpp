// The library picker of the bot editors in a real window over the fake
// service: its two sections and their rows, what a chosen row answers (the
// four persona fields, never the cover), the close button, the empty
// library, and the rows the picker's controller makes of the library.
#include "core/providers/provider_container.h"
#include "features/character_cards/api/character_card_import_payload.h"
#include "features/character_cards/api/character_card_library_controller.h"
#include "features/character_cards/api/character_card_registration.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_picker_controller.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::charactercards;
using namespace orvane::test;

namespace {

// Encodes a plain 56 by 84 image to PNG in memory, so the fake service hands out bytes that an
// image item can decode. Placeholder bytes would not do, because the cover test waits until the
// picture has loaded.
QByteArray coverPng()
{
    QImage image(56, 84, QImage::Format_RGB32);
    image.fill(QColor(0x6d, 0x8b, 0xff));
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared before it and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs the picker inside a signed-in page. A test fills or empties the library at the fake service
// first and opens the sheet afterwards, then reads the outcome from the properties of the QML host
// item: answers, dismissals and answer.
class CharacterCardPickerSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cache is reached through a static call, so it outlives a single test. A cover kept
        // from an earlier test would spoil the count of exactly one download, hence the reset
        // before and after each test.
        CharacterCardCoverCache::resetForTests();
        registerCharacterCardProviders(page.container().registry());
        me = page.signInWithDemo();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers below can
        // use me without a null check.
        ASSERT_TRUE(me);
    }
    void TearDown() override { CharacterCardCoverCache::resetForTests(); }

    // The demo account's own cards and the templates, as the service keeps them.
    void fillLibrary()
    {
        FakeCharacterCards &cards = fakeCharacterCards(page.service());
        // The demo account's existing cards go first. Afterwards the library holds exactly one
        // card and one template, and the row counts in the tests build on that.
        for (const boost::json::object &card : cards.cardsOf(me->id))
            cards.removeCard(QString::fromUtf8(card.at("id").as_string().c_str()));
        cards.templates().clear();
        // Stored under the same id that the card below names in coverImageId; with different ids
        // the thumbnail would have nothing to load.
        cards.putCover(QStringLiteral("cv-night"), coverPng());
        // The blanks around the description are deliberate: the row's subtitle has to drop them
        // while the answered payload has to keep them.
        cards.addCard(me->id, QStringLiteral("c-night"), QStringLiteral("夜巡"),
                      {{"description", "  巡查夜间告警  "},
                       {"avatarPreset", "gradient:1"},
                       {"roleTag", "值守"},
                       {"systemPrompt", "你是夜巡员。"},
                       {"coverImageId", "cv-night"},
                       {"cardMetadata", boost::json::object{{"spec", "chara_card_v2"}}}});
        // The template has no role tag, so its row title is the bare name, unlike the card's.
        cards.addTemplate(QStringLiteral("t-clerk"), QStringLiteral("账房"),
                          {{"description", "管账"}, {"avatarPreset", "geo:3"}, {"systemPrompt", "你是账房先生。"}});
    }
    void emptyLibrary()
    {
        // Clears the cards and the templates alike, since either one would make its section of the
        // sheet visible.
        FakeCharacterCards &cards = fakeCharacterCards(page.service());
        for (const boost::json::object &card : cards.cardsOf(me->id))
            cards.removeCard(QString::fromUtf8(card.at("id").as_string().c_str()));
        cards.templates().clear();
    }

    // Opens the sheet and waits until the library is listed in it.
    void openSheet()
    {
        // The macro has to expand to a string literal, because the file name is joined to it by
        // literal concatenation.
        host = page.loadUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_CARD_PICKER_TEST_QML "/PickerSheetHost.qml")));
        // A failed ASSERT in this helper leaves the helper but not the calling test, which is why
        // the tests check each row they look up before using it.
        ASSERT_TRUE(host) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([&] { return page.find(QStringLiteral("picker-host")) != nullptr; }));
        // The sheet is opened by name through the meta-object system, as the host's function
        // exists in QML and not as a C++ method.
        QMetaObject::invokeMethod(page.find(QStringLiteral("picker-host")), "openSheet");
        ASSERT_TRUE(page.waitUntil([&] {
            QQuickItem *lists = page.find(QStringLiteral("character-card-picker-lists"));
            return lists && lists->isVisible();
        })) << page.loadErrors().toStdString();
        runFor(400); // the sheet has come up
    }
    std::optional<CharacterCardImportPayload> answer() const
    {
        // An unset property and one of another type both become nullopt, so that "nothing was
        // chosen" stays distinct from a payload whose fields are all empty.
        const QVariant v = host->property("answer");
        if (!v.isValid() || !v.canConvert<CharacterCardImportPayload>())
            return std::nullopt;
        return v.value<CharacterCardImportPayload>();
    }

    PageHarness page;
    // Both pointers are borrowed and not deleted here. me is set in SetUp, while host stays null
    // until a test loads the QML host.
    FakeAccount *me = nullptr;
    QQuickItem *host = nullptr;
};

TEST_F(CharacterCardPickerSheetTest, ATemplateAnswersItsFourPersonaFields)
{
    fillLibrary();
    openSheet();
    // The open sheet follows the library as a page reloads it.
    auto *picker = page.container().notifier(characterCardPickerProvider);
    ASSERT_TRUE(picker);
    // The testers are attached before the reload, so the row insertion for t-new is checked as it
    // happens. In Fatal mode an inconsistent model signal aborts the run.
    QAbstractItemModelTester cardsTester(picker->cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester templatesTester(picker->templates(),
                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    fakeCharacterCards(page.service()).addTemplate(QStringLiteral("t-new"), QStringLiteral("新模板"));
    // The new template exists just at the service until this reload has finished, so the wait for
    // its row has to come afterwards.
    runUntil(page.container().notifier(characterCardLibraryProvider)->reload());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pick-character-template-t-new")));
    // Two rows: t-clerk from fillLibrary and the added t-new.
    EXPECT_EQ(picker->templateRows().size(), 2u);
    QQuickItem *row = page.findOnScreen(QStringLiteral("pick-character-template-t-clerk"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("title").toString(), QStringLiteral("账房"));
    EXPECT_EQ(row->property("subtitle").toString(), QStringLiteral("管账"));
    page.click(row);
    // The host counts its answers, so waiting for the count of 1 ensures the property read next
    // was set by this click.
    ASSERT_TRUE(page.waitUntil([&] { return host->property("answers").toInt() == 1; }));
    EXPECT_EQ(answer(), (CharacterCardImportPayload{QStringLiteral("账房"), QStringLiteral("管账"),
                                                    QStringLiteral("geo:3"), true, QStringLiteral("你是账房先生。")}));
    // Choosing a row must not be reported as a dismissal too.
    EXPECT_EQ(host->property("dismissals").toInt(), 0);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(CharacterCardPickerSheetTest, ACardWithACoverAnswersThePersonaAndNothingOfTheCover)
{
    fillLibrary();
    openSheet();
    QQuickItem *row = page.findOnScreen(QStringLiteral("pick-character-card-c-night"));
    ASSERT_TRUE(row);
    // Name and role tag are joined with a middle dot. The tag appears in the title but is not part
    // of the answer checked below.
    EXPECT_EQ(row->property("title").toString(), QStringLiteral("夜巡 · 值守"));
    EXPECT_EQ(row->property("subtitle").toString(), QStringLiteral("巡查夜间告警"));
    // The thumbnail downloads its cover once and shows it.
    ASSERT_TRUE(page.waitUntil([&] {
        // For a QML Image, status 1 is Ready, meaning the picture was decoded and not merely
        // requested.
        QQuickItem *front = page.find(QStringLiteral("character-card-cover-front"));
        return front && front->isVisible() && front->property("status").toInt() == 1;
    }));
    EXPECT_EQ(fakeCharacterCards(page.service()).coverRequests(QStringLiteral("cv-night")), 1);

    page.click(row);
    ASSERT_TRUE(page.waitUntil([&] { return host->property("answers").toInt() == 1; }));
    // The description as the card has it; no role tag, cover or card document travels.
    EXPECT_EQ(answer(),
              (CharacterCardImportPayload{QStringLiteral("夜巡"), QStringLiteral("  巡查夜间告警  "),
                                          QStringLiteral("gradient:1"), true, QStringLiteral("你是夜巡员。")}));
}

TEST_F(CharacterCardPickerSheetTest, TheCloseButtonAnswersNothing)
{
    fillLibrary();
    openSheet();
    QQuickItem *close = page.findOnScreen(QStringLiteral("vurire-sheet-close"));
    ASSERT_TRUE(close);
    page.click(close);
    ASSERT_TRUE(page.waitUntil([&] { return host->property("dismissals").toInt() == 1; }));
    EXPECT_EQ(host->property("answers").toInt(), 0);
    // Beside the counter, the value itself must still be unset, so a close cannot pass on a stale
    // or default payload.
    EXPECT_FALSE(answer());
}

TEST_F(CharacterCardPickerSheetTest, WithoutCardsAndTemplatesTheBodyIsEmpty)
{
    emptyLibrary();
    openSheet();
    QQuickItem *lists = page.find(QStringLiteral("character-card-picker-lists"));
    ASSERT_TRUE(lists);
    // openSheet has already waited for the lists item to be visible, so an empty library counts as
    // loaded. What must be hidden is everything inside it, and a failure names the child that was
    // still showing.
    for (QQuickItem *child : lists->childItems())
        EXPECT_FALSE(child->isVisible()) << child->objectName().toStdString();
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("character-card-picker-error")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("character-card-picker-loading")));
}

TEST_F(CharacterCardPickerSheetTest, AFailedLibraryShowsTheErrorAndItsRetryLoadsAgain)
{
    fillLibrary();
    // Set before the sheet opens so that its first load meets the 500. Nothing here takes the
    // failure back, so the retry can pass only if that first load has used it up.
    page.service().serverError(500, onRoute("GET", QStringLiteral("/character-cards")));
    // openSheet is not used here, because it waits for the lists to become visible and this load
    // is meant to end in the error instead.
    host = page.loadUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_CARD_PICKER_TEST_QML "/PickerSheetHost.qml")));
    ASSERT_TRUE(host);
    ASSERT_TRUE(page.waitUntil([&] { return page.find(QStringLiteral("picker-host")) != nullptr; }));
    QMetaObject::invokeMethod(page.find(QStringLiteral("picker-host")), "openSheet");
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("character-card-picker-error")));
    QMetaObject::invokeMethod(page.find(QStringLiteral("character-card-picker-error")), "retry");
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pick-character-template-t-clerk")));
}

// The rows the controller makes of a library, and the mode it follows.
TEST(CharacterCardPickerRowTest, RowsCarryKeysTitlesAndTheCoverOnlyOfCardsThatHaveOne)
{
    CharacterCard card;
    card.id = QStringLiteral("c1");
    card.name = QStringLiteral("夜巡");
    card.roleTag = QStringLiteral("值守");
    card.description = QStringLiteral("\n 巡查 \n");
    card.coverImageId = QStringLiteral("cv1");
    card.avatarPreset = QStringLiteral("gradient:1");
    // The row takes the cover id from the card, whereas the URL is supplied by the caller.
    const CharacterCardPickerRow covered = CharacterCardPickerRow::of(card, QStringLiteral("http://h/c/cv1"));
    EXPECT_EQ(covered.key, "pick-character-card-c1");
    EXPECT_EQ(covered.title, "夜巡 · 值守");
    EXPECT_EQ(covered.subtitle, "巡查");
    EXPECT_EQ(covered.coverId, "cv1");
    EXPECT_EQ(covered.coverUrl, "http://h/c/cv1");
    // The payload is built from the card itself and not from the row's texts, so the trimmed
    // subtitle and the joined title do not leak into it.
    EXPECT_EQ(covered.payload, CharacterCardImportPayload::fromCard(card));

    // Without a role tag the title must lose the separator as well: "夜巡", not "夜巡 · ".
    card.roleTag.clear();
    card.coverImageId.reset();
    const CharacterCardPickerRow plain = CharacterCardPickerRow::of(card, QString());
    EXPECT_EQ(plain.title, "夜巡");
    EXPECT_TRUE(plain.coverId.isEmpty());

    CharacterCardTemplate preset;
    preset.templateId = QStringLiteral("t1");
    preset.name = QStringLiteral("账房");
    // A description of nothing but blanks trims to an empty subtitle, so the row does not carry a
    // line of spaces.
    preset.description = QStringLiteral("   ");
    const CharacterCardPickerRow row = CharacterCardPickerRow::of(preset);
    EXPECT_EQ(row.key, "pick-character-template-t1");
    EXPECT_TRUE(row.subtitle.isEmpty());
    // No avatar preset was set on this template, and the flag records that absence apart from the
    // text of the preset.
    EXPECT_FALSE(row.payload.hasAvatarPreset);
}

} // namespace
