// The pure rules of the blueprint pages: the tools deck's counters, the copy
// body, the step notes of a section, the facts line and the favourite's space.
#include "features/blueprints/application/cards/blueprint_card_row.h"
#include "features/blueprints/application/cards/item_section_rules.h"
#include "features/blueprints/application/favourites/blueprint_favorites_controller.h"
#include "features/blueprints/application/library/tool_deck_rules.h"
#include "features/blueprints/domain/blueprint_copy.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::blueprints;

// Builds the deck anew and scans it for the key. A missing key is recorded with ADD_FAILURE
// because the fatal assertions need a function returning void; the default tile lets the caller
// carry on.
ToolTile tileOf(const ToolDeckCounters &c, const QString &key)
{
    for (const ToolTile &t : toolDeck(c))
        if (t.key == key)
            return t;
    ADD_FAILURE() << "no tile " << key.toStdString();
    return {};
}

TEST(ToolDeck, CountersTagsAndTones)
{
    // One case of the table: the counters put in and the look expected of the tile with the given
    // key.
    struct Row {
        const char *name;
        ToolDeckCounters counters;
        const char *key;
        ToolTone tone;
        const char *tag;
        // Kept apart from tone because the two can differ: with one photo queued and two failed,
        // the card is in danger tone while its tag is in accent.
        ToolTone tagTone;
        // -1 where the tile shows no number.
        int count;
    };
    // Applies a change to default counters, so each row states only the values that matter to it.
    auto with = [](auto change) {
        ToolDeckCounters c;
        change(c);
        return c;
    };
    // The rows also fix which counter wins. Photos show pending before failed before saved: 1
    // pending and 2 failed give the saving tag with 1, but the failure still colours the card.
    // Reminders show overdue before today before pending, and only pending is given as a plain
    // count. Unset favourites and zero favourites look the same.
    const std::vector<Row> rows{
        {"no favourites yet", {}, "blueprint-favorites", ToolTone::warning, "", ToolTone::none, -1},
        {"zero favourites", with([](auto &c) { c.favorites = 0; }), "blueprint-favorites", ToolTone::warning, "",
         ToolTone::none, -1},
        {"three favourites", with([](auto &c) { c.favorites = 3; }), "blueprint-favorites", ToolTone::warning, "",
         ToolTone::none, 3},
        {"persona cards", with([](auto &c) { c.characterCards = 4; }), "blueprint-character-cards", ToolTone::accent,
         "", ToolTone::none, 4},
        {"photo queued and failed", with([](auto &c) { c.photoPending = 1, c.photoFailed = 2; }),
         "blueprint-photo-annotate", ToolTone::danger, "保存中 1", ToolTone::accent, -1},
        {"photo failed only", with([](auto &c) { c.photoFailed = 2; }), "blueprint-photo-annotate", ToolTone::danger,
         "重试 2", ToolTone::danger, -1},
        {"photo saved", with([](auto &c) { c.photoSucceeded = 5; }), "blueprint-photo-annotate", ToolTone::accent,
         "已存 5", ToolTone::success, -1},
        {"photo idle", {}, "blueprint-photo-annotate", ToolTone::accent, "", ToolTone::none, -1},
        {"transfers ended", with([](auto &c) {
             // All four are final states, so none counts as active and the tile shows no tag.
             c.transferStatuses = {"completed", "rejected", "cancelled", "failed"};
         }),
         "blueprint-transfer", ToolTone::success, "", ToolTone::none, -1},
        {"transfers active", with([](auto &c) {
             // Inviting, transferring and verifying count as active, completed and failed do not,
             // so five entries give 3.
             c.transferStatuses = {"inviting", "completed", "transferring", "verifying", "failed"};
         }),
         "blueprint-transfer", ToolTone::accent, "传输 3", ToolTone::accent, -1},
        {"reminders overdue", with([](auto &c) { c.remindersOverdue = 2, c.remindersToday = 3; }),
         "blueprint-reminders", ToolTone::danger, "逾期 2", ToolTone::danger, -1},
        {"reminders today", with([](auto &c) { c.remindersToday = 3, c.remindersPending = 9; }), "blueprint-reminders",
         ToolTone::accent, "今日 3", ToolTone::accent, -1},
        {"reminders pending", with([](auto &c) { c.remindersPending = 5; }), "blueprint-reminders", ToolTone::accent,
         "", ToolTone::none, 5},
        {"reminders none", {}, "blueprint-reminders", ToolTone::accent, "", ToolTone::none, -1},
    };
    for (const Row &row : rows) {
        // Adds the row's name to failure messages, which otherwise would all point to the same
        // lines in the loop.
        SCOPED_TRACE(row.name);
        const ToolTile t = tileOf(row.counters, QString::fromLatin1(row.key));
        EXPECT_EQ(t.tone, row.tone);
        // Compared as UTF-8 std::string, so the row's C string is matched by content and not by
        // address.
        EXPECT_EQ(t.tag.toStdString(), row.tag);
        EXPECT_EQ(t.tagTone, row.tagTone);
        EXPECT_EQ(t.count, row.count);
    }
}

TEST(ToolDeck, ACardIsSpokenWithItsTagOrCount)
{
    ToolDeckCounters c;
    c.photoSucceeded = 4;
    c.favorites = 2;
    // The tag is spoken in place of a count.
    EXPECT_EQ(toolTileAccessibleName(tileOf(c, "blueprint-photo-annotate")), "相册标注，已存 4");
    EXPECT_EQ(toolTileAccessibleName(tileOf(c, "blueprint-favorites")), "收藏蓝图，2");
    // With neither tag nor count the title stands alone, without a trailing comma.
    EXPECT_EQ(toolTileAccessibleName(tileOf(c, "blueprint-transfer")), "隔空快传");
}

TEST(ToolDeck, TwoRowsInOrderAndTheGapAt430)
{
    QStringList keys;
    QList<int> rows;
    // With no counter set the deck still has all five tiles, so its layout does not depend on data
    // having arrived.
    for (const ToolTile &t : toolDeck({})) {
        keys << t.key;
        rows << t.row;
    }
    EXPECT_EQ(keys, (QStringList{"blueprint-favorites", "blueprint-character-cards", "blueprint-photo-annotate",
                                 "blueprint-transfer", "blueprint-reminders"}));
    EXPECT_EQ(rows, (QList<int>{1, 1, 1, 2, 2}));
    EXPECT_EQ(toolDeckGap(429), 8);
    // Half a pixel below the limit still gets the narrow gap; rounding the width to 430 first
    // would give 10.
    EXPECT_EQ(toolDeckGap(429.5), 8);
    EXPECT_EQ(toolDeckGap(430), 10);
}

// Builds an item for the rule tests. A null title leaves the optional unset, which differs from an
// empty or blank title, and no dependencies are given by default.
BlueprintItem item(const char *key, ItemKind kind, const char *title, const char *text, QStringList deps = {})
{
    BlueprintItem i;
    i.key = QString::fromLatin1(key);
    i.kind = kind;
    if (title)
        i.content.title = QString::fromUtf8(title);
    i.content.text = QString::fromUtf8(text);
    i.dependsOn = deps;
    return i;
}

TEST(BlueprintCopy, KeepsKeysAndDependenciesSoTheFlowSurvives)
{
    BlueprintView source;
    source.id = "bp1";
    source.title = "例行检查";
    source.description = "每周一";
    // Mixes an item with a title and items without, and items with and without dependencies, so
    // the body below shows which fields are left out when unset.
    source.items = {item("a", ItemKind::action, "甲", "做甲"), item("b", ItemKind::action, nullptr, "做乙", {"a"}),
                    item("c", ItemKind::action, nullptr, "做丙", {"b"}),
                    item("f", ItemKind::finalConfirmation, nullptr, "确认")};
    // The attachment is carried over by its id alone.
    source.items[0].content.attachments = {"att-1"};
    const CreateBlueprintRequest r = blueprintCopyRequest(source);
    EXPECT_EQ(r.title, QStringLiteral("例行检查（副本）"));
    EXPECT_EQ(r.copyFromBlueprintId, std::optional<QString>("bp1"));
    // Comparing the whole serialised text fixes the order of the fields too, and shows that an
    // unset title and empty attachments or dependencies are omitted, not sent as null or empty
    // arrays.
    const std::string body = boost::json::serialize(r.toJson());
    EXPECT_EQ(
        body,
        R"({"title":"例行检查（副本）","description":"每周一","items":[)"
        R"({"key":"a","kind":"ACTION","content":{"contentSchemaVersion":1,"title":"甲","text":"做甲","attachments":["att-1"]}},)"
        R"({"key":"b","kind":"ACTION","content":{"contentSchemaVersion":1,"text":"做乙"},"dependsOn":["a"]},)"
        R"({"key":"c","kind":"ACTION","content":{"contentSchemaVersion":1,"text":"做丙"},"dependsOn":["b"]},)"
        R"({"key":"f","kind":"FINAL_CONFIRMATION","content":{"contentSchemaVersion":1,"text":"确认"}}],"copyFromBlueprintId":"bp1"})");
}

TEST(ItemSection, StepNotesSubtitlesAndLabels)
{
    // Wraps bare items in a view. The result has three sections even when the items are all
    // actions: preconditions, actions, final confirmations.
    const auto sections = [](QList<BlueprintItem> items) {
        BlueprintView v;
        v.items = items;
        return itemSections(v);
    };
    // Three actions in sequence.
    auto s = sections({item("a", ItemKind::action, "第一步", "x"), item("b", ItemKind::action, "第二步", "y", {"a"}),
                       item("c", ItemKind::action, "第三步", "z", {"b"})});
    // An assertion that stops the test, since the lines below index into the sections.
    ASSERT_EQ(s.size(), 3);
    // Each action waits for the one before it, so the section counts as sequential, and the step
    // number is one more than that of the item waited for: a 1, b 2, c 3.
    EXPECT_EQ(s[1].subtitle, QStringLiteral("3 个条目 · 依次进行"));
    EXPECT_EQ(s[1].items[0].stepNote, QStringLiteral("第 1 步 · 起始"));
    EXPECT_EQ(s[1].items[1].stepNote, QStringLiteral("第 2 步 · 在「第一步」之后"));
    EXPECT_EQ(s[1].items[2].stepNote, QStringLiteral("第 3 步 · 在「第二步」之后"));
    // No item is a precondition, so this section is empty yet still has its count, its pill and a
    // text of its own.
    EXPECT_EQ(s[0].subtitle, QStringLiteral("0 个条目"));
    EXPECT_EQ(s[0].pill, QStringLiteral("0 条"));
    EXPECT_FALSE(s[0].pillAccent);
    EXPECT_EQ(s[0].emptyText, QStringLiteral("无前置条件"));
    EXPECT_EQ(s[2].emptyText, QStringLiteral("缺少最终确认条目"));

    // Two wait for a third: both step 2 beside one other.
    s = sections({item("r", ItemKind::action, "根", "x"), item("p", ItemKind::action, "左", "y", {"r"}),
                  item("q", ItemKind::action, "右", "z", {"r"})});
    // The dependencies form neither a single chain nor a fully parallel set, so the flow is called
    // custom.
    EXPECT_EQ(s[1].subtitle, QStringLiteral("3 个条目 · 自定义先后"));
    EXPECT_EQ(s[1].items[0].stepNote, QStringLiteral("第 1 步 · 起始"));
    // p and q both wait for r, so both are step 2, and each note counts the other one as running
    // beside it.
    EXPECT_EQ(s[1].items[1].stepNote, QStringLiteral("第 2 步 · 在「根」之后，与另外 1 条同时进行"));

    // Parallel: the label and no notes; one item: the count alone.
    s = sections({item("a", ItemKind::action, nullptr, "x"), item("b", ItemKind::action, nullptr, "y"),
                  item("f", ItemKind::finalConfirmation, nullptr, "z"),
                  item("g", ItemKind::finalConfirmation, nullptr, "w", {"f"})});
    // Neither action waits for anything, so they run together and step numbers would say nothing.
    EXPECT_EQ(s[1].subtitle, QStringLiteral("2 个条目 · 同时进行"));
    EXPECT_EQ(s[1].items[0].stepNote, QString());
    EXPECT_EQ(s[2].subtitle, QStringLiteral("2 个条目")) << "the final section never shows its flow";
    EXPECT_EQ(s[2].items[1].stepNote, QString());

    // A cycle from the service still terminates with a note.
    s = sections({item("a", ItemKind::action, nullptr, "x", {"b"}), item("b", ItemKind::action, nullptr, "y", {"a"})});
    // Each item waits for the other, so there is no first step to count from. Only an ending with
    // some note is required; its wording is left open.
    EXPECT_FALSE(s[1].items[0].stepNote.isEmpty());

    // Two attachment ids, one of them missing from the blueprint's index.
    BlueprintView withFiles;
    withFiles.orvaneId = "s1";
    withFiles.items = {item("a", ItemKind::action, nullptr, "x")};
    withFiles.items[0].content.attachments = {"known", "gone"};
    AttachmentMeta known;
    known.id = "known";
    known.fileName = "a.png";
    withFiles.attachments.insert("known", known);
    s = itemSections(withFiles);
    // Of the two ids only the known one has an entry in the index and becomes an attachment; the
    // other is counted as missing, not dropped in silence.
    ASSERT_EQ(s[1].items[0].attachments.size(), 1);
    EXPECT_EQ(s[1].items[0].attachments[0].id, QStringLiteral("known"));
    EXPECT_EQ(s[1].items[0].missingAttachments, 1);
    // The section's scope is the space of the blueprint.
    EXPECT_EQ(s[1].scope, QStringLiteral("s1"));

    // Thirteen characters are cut to twelve and an ellipsis; the next check shows that exactly
    // twelve stay whole.
    EXPECT_EQ(dependencyLabel(item("k", ItemKind::action, "一二三四五六七八九十甲乙丙", "t")),
              QStringLiteral("一二三四五六七八九十甲乙…"));
    EXPECT_EQ(dependencyLabel(item("k", ItemKind::action, "一二三四五六七八九十甲乙", "t")),
              QStringLiteral("一二三四五六七八九十甲乙"));
    // A title of blanks counts as no title, so the text is used.
    EXPECT_EQ(dependencyLabel(item("k", ItemKind::action, "  ", "正文")), QStringLiteral("正文"));
}

TEST(BlueprintCard, FactsLine)
{
    BlueprintSummary s;
    s.itemCount = 4;
    // Without a space name the line is the item count alone, with no separator in front.
    EXPECT_EQ(blueprintFacts(s), QStringLiteral("4 个条目"));
    s.orvaneName = QStringLiteral("晨星");
    EXPECT_EQ(blueprintFacts(s), QStringLiteral("晨星 · 4 个条目"));
    s.sourceAvailable = false;
    EXPECT_EQ(blueprintFacts(s), QStringLiteral("晨星（已不在该岚驿） · 4 个条目"));
    // sourceAvailable is still false here, so this also shows that the note for a deleted source
    // wins over the one for a space the user has left.
    s.sourceDeleted = true;
    EXPECT_EQ(blueprintFacts(s), QStringLiteral("晨星（原蓝图已删除，收藏仍可用） · 4 个条目"));
}

TEST(FavoriteSpace, PageSpaceThenListThenPageThenCurrent)
{
    // The arguments are the favourite's own space, the page's space, the user's spaces (may be
    // null) and the current space.
    OrvaneSummary other;
    other.id = "s2";
    const QList<OrvaneSummary> spaces{other};
    // The page's own space is accepted although the list holds only s2, so no lookup is needed
    // when the two agree.
    EXPECT_EQ(favoriteSpaceFor("s1", "s1", &spaces, "s3"), QStringLiteral("s1"));
    // A favourite from another space the user belongs to is published there, not in the page's
    // space.
    EXPECT_EQ(favoriteSpaceFor("s2", "s1", &spaces, "s3"), QStringLiteral("s2"));
    EXPECT_EQ(favoriteSpaceFor("gone", "s1", &spaces, "s3"), QStringLiteral("s1")) << "a space the user left";
    // Without a page space the current space is the last resort.
    EXPECT_EQ(favoriteSpaceFor("gone", "", &spaces, "s3"), QStringLiteral("s3"));
    // With a null list and both fallbacks empty the result is an empty string, meaning that no
    // space was found.
    EXPECT_EQ(favoriteSpaceFor("gone", "", nullptr, ""), QString());
}

} // namespace
} // namespace orvane::test
