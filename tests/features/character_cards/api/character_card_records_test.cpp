// The library reply as the service sends it: a card's defaults and failure
// paths, the card document kept exactly as it came, the templates, and the
// lists' tolerance of a member that is not a list.
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "features/character_cards/api/character_card_records.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <string>

using namespace orvane;
using namespace orvane::charactercards;

namespace {

// Two valid times in different spellings, one with whole seconds and one with six fractional
// digits. cardJson adds both to each card it builds, so a reader that refused either form would
// fail nearly every test of a card below.
const std::string kTimes = R"("createdAt":"2026-03-04T05:06:07Z","updatedAt":"2026-03-04T05:06:07.123456Z")";

// Parses the text and passes its root object to the record's own reader. The parsed document ends
// with this call, so a record must own or share what it keeps, the card document included. The
// paths expected in the tests begin with names such as characterCard or template, so they come
// from the records and not from the "test" label given here.
template <typename Record> Record readRecord(const std::string &text)
{
    const JsonDocument doc = JsonDocument::parse(text);
    return Record::fromJson(jsonMap(doc.root(), "test"));
}

// Gives the message of the format error, or an empty string when the read succeeds. The tests look
// for a path inside the result, so a read that wrongly succeeds fails them too. Another type of
// exception is not caught and ends the test.
template <typename Record> QString readFailureOf(const std::string &text)
{
    try {
        (void)readRecord<Record>(text);
    } catch (const JsonFormatException &e) {
        return e.message();
    }
    return {};
}

// Wraps bare members, written without braces or a trailing comma, and adds the required times. For
// example "id":"a" becomes {"id":"a","createdAt":...,"updatedAt":...}. The comma is left out for
// empty members because {, is not valid JSON.
std::string cardJson(const std::string &members)
{
    return "{" + members + (members.empty() ? "" : ",") + kTimes + "}";
}

} // namespace

TEST(CharacterCardRecordTest, ReadsEveryMemberAndKeepsTheCardDocumentAsItCame)
{
    // Each part catches a different loss. The members stand in the order spec, z, a, data, which
    // sorting would change. 9007199254740993 is 2^53 + 1 and would come back from a double as
    // 9007199254740992. 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit integer.
    const std::string document =
        R"({"spec":"chara_card_v3","z":1,"a":{"big":9007199254740993,"huge":18446744073709551615},"data":{"name":"灯塔"}})";
    // The member "extra" is unknown to the expectations below, and the read must still succeed
    // with it present.
    const CharacterCard card = readRecord<CharacterCard>(
        cardJson(R"("id":"c1","name":"守夜人","description":"深夜","avatarPreset":"gradient:iris","roleTag":"陪伴",)"
                 R"("systemPrompt":"## 系统指令\n你好","coverImageId":"cv1","extra":true,"cardMetadata":)" +
                 document));
    EXPECT_EQ(card.id, "c1");
    EXPECT_EQ(card.name, "守夜人");
    EXPECT_EQ(card.description, "深夜");
    EXPECT_EQ(card.avatarPreset, std::optional<QString>(QStringLiteral("gradient:iris")));
    EXPECT_EQ(card.roleTag, "陪伴");
    EXPECT_EQ(card.systemPrompt, "## 系统指令\n你好");
    EXPECT_EQ(card.coverImageId, std::optional<QString>(QStringLiteral("cv1")));
    ASSERT_TRUE(card.cardMetadata);
    // Member order and integers no double can hold survive the copy.
    EXPECT_EQ(boost::json::serialize(*card.cardMetadata), document);
}

TEST(CharacterCardRecordTest, AbsentAndNullMembersTakeTheirDefaults)
{
    // A missing member and one that is null must read alike, so both texts go through the same
    // checks.
    for (const std::string &members :
         {std::string(R"("id":"c1","name":"n")"),
          std::string(R"("id":"c1","name":"n","description":null,"avatarPreset":null,"roleTag":null,)"
                      R"("systemPrompt":null,"coverImageId":null,"cardMetadata":null)")}) {
        SCOPED_TRACE(members);
        const CharacterCard card = readRecord<CharacterCard>(cardJson(members));
        EXPECT_EQ(card.description, "");
        EXPECT_EQ(card.roleTag, "");
        EXPECT_EQ(card.systemPrompt, "");
        // The plain texts fall back to an empty string, but these three stay unset, so a caller
        // can tell "none" from an empty value.
        EXPECT_FALSE(card.avatarPreset);
        EXPECT_FALSE(card.coverImageId);
        EXPECT_FALSE(card.cardMetadata);
    }
    // A card document that is not an object is no document, and no error.
    for (const char *metadata : {"[1,2]", R"("text")", "7", "true"}) {
        SCOPED_TRACE(metadata);
        // The read must not throw here, although a wrong type in a member such as roleTag or
        // coverImageId does.
        const CharacterCard card =
            readRecord<CharacterCard>(cardJson(std::string(R"("id":"c1","name":"n","cardMetadata":)") + metadata));
        EXPECT_FALSE(card.cardMetadata);
    }
}

TEST(CharacterCardRecordTest, AWrongOrMissingMemberNamesItsPath)
{
    struct Row {
        std::string text;
        const char *path;
    };
    const std::string base = R"("id":"c1","name":"n")";
    // Each row holds a single fault, so the path in the message can only come from that member.
    // The last two rows build their braces by hand because cardJson would add the valid times that
    // they need to leave out or spoil.
    const Row rows[] = {
        {cardJson(R"("name":"n")"), "characterCard.id"},
        {cardJson(R"("id":"c1")"), "characterCard.name"},
        {cardJson(R"("id":7,"name":"n")"), "characterCard.id"},
        {cardJson(base + R"(,"description":3)"), "characterCard.description"},
        {cardJson(base + R"(,"avatarPreset":{})"), "characterCard.avatarPreset"},
        {cardJson(base + R"(,"roleTag":false)"), "characterCard.roleTag"},
        {cardJson(base + R"(,"systemPrompt":[])"), "characterCard.systemPrompt"},
        {cardJson(base + R"(,"coverImageId":1)"), "characterCard.coverImageId"},
        // The times are checked although the record keeps neither.
        {"{" + base + R"(,"updatedAt":"2026-03-04T05:06:07Z"})", "characterCard.createdAt"},
        {"{" + base + R"(,"createdAt":"2026-03-04T05:06:07Z","updatedAt":"yesterday"})", "characterCard.updatedAt"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const QString failure = readFailureOf<CharacterCard>(row.text);
        // Only the path is checked, so the wording around it may change without breaking the test.
        EXPECT_TRUE(failure.contains(QLatin1String(row.path))) << failure.toStdString();
    }
}

TEST(CharacterCardTemplateTest, ReadsItsMembersWithDefaultsAndNamesAWrongOne)
{
    const auto t = readRecord<CharacterCardTemplate>(
        R"({"templateId":"t1","name":"产品","description":"d","avatarPreset":"geometric:hex","roleTag":"r","systemPrompt":"p"})");
    // The values follow the field order of the record: id, name, description, avatar, role tag,
    // prompt. Several neighbours are strings, so a changed order of fields would still compile and
    // show up only here.
    EXPECT_EQ(t, (CharacterCardTemplate{"t1", "产品", "d", QStringLiteral("geometric:hex"), "r", "p"}));
    EXPECT_EQ(readRecord<CharacterCardTemplate>(R"({"templateId":"t1","name":"产品"})"),
              (CharacterCardTemplate{"t1", "产品", "", std::nullopt, "", ""}));
    // The first row lacks its id; the others give a number where a text belongs. Templates carry
    // no times, so the texts are written whole instead of through cardJson.
    for (const auto &[text, path] :
         {std::pair{R"({"name":"n"})", "template.templateId"},
          std::pair{R"({"templateId":"t","name":1})", "template.name"},
          std::pair{R"({"templateId":"t","name":"n","description":2})", "template.description"},
          std::pair{R"({"templateId":"t","name":"n","avatarPreset":2})", "template.avatarPreset"},
          std::pair{R"({"templateId":"t","name":"n","roleTag":2})", "template.roleTag"},
          std::pair{R"({"templateId":"t","name":"n","systemPrompt":2})", "template.systemPrompt"}}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readFailureOf<CharacterCardTemplate>(text).contains(QLatin1String(path)));
    }
}

TEST(CharacterCardLibraryRecordTest, ListsKeepTheirOrderAndAMemberThatIsNotAListReadsEmpty)
{
    // The ids run b, a and the templates t2, t1, so a reader that sorted its lists would be
    // noticed.
    const std::string two = "[" + cardJson(R"("id":"b","name":"乙")") + "," + cardJson(R"("id":"a","name":"甲")") + "]";
    const auto library = readRecord<CharacterCardLibrary>(
        R"({"items":)" + two + R"(,"templates":[{"templateId":"t2","name":"二"},{"templateId":"t1","name":"一"}]})");
    ASSERT_EQ(library.items.size(), 2);
    EXPECT_EQ(library.items[0].id, "b");
    EXPECT_EQ(library.items[1].id, "a");
    ASSERT_EQ(library.templates.size(), 2);
    EXPECT_EQ(library.templates[0].templateId, "t2");

    // The three texts cover lists that are absent, null and of a wrong type.
    for (const char *text : {R"({})", R"({"items":null,"templates":null})", R"({"items":{},"templates":"x"})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readRecord<CharacterCardLibrary>(text), CharacterCardLibrary::empty());
    }
    // The comparison above would also hold if both sides shared the same stray content, so the
    // emptiness itself is checked here.
    EXPECT_TRUE(CharacterCardLibrary::empty().items.isEmpty());
    EXPECT_TRUE(CharacterCardLibrary::empty().templates.isEmpty());
}

TEST(CharacterCardLibraryRecordTest, AnElementThatIsNotAnObjectFailsByIndex)
{
    // A valid card stands at index 0 and the number 3 at index 1, which shows that the index
    // counts from zero and names the failing element, not the first one.
    EXPECT_TRUE(readFailureOf<CharacterCardLibrary>(R"({"items":[)" + cardJson(R"("id":"a","name":"n")") + ",3]}")
                    .contains(QLatin1String("characterCards.items[1]")));
    EXPECT_TRUE(readFailureOf<CharacterCardLibrary>(R"({"items":[],"templates":["t"]})")
                    .contains(QLatin1String("characterCards.templates[0]")));
    // A bad card inside the list fails the whole reply.
    EXPECT_TRUE(readFailureOf<CharacterCardLibrary>(R"({"items":[{"id":"a","name":"n"}]})")
                    .contains(QLatin1String("characterCard.createdAt")));
}
