// The editor's form as plain data: how drafts start from a blueprint, what a
// save sends and refuses, labels, and the saved blueprint's item sections.
#include "features/blueprints/application/editor/blueprint_editor_form.h"
#include "features/blueprints/application/editor/blueprint_item_section.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::blueprints;

// The tests work on forms and blueprint views built in memory, with no page or service. item()
// makes the saved items of a view; a view then goes through fromBlueprint to become an editable
// form, or through blueprintItemSections to become display text. A form is edited through its
// drafts and ends in build(), which returns either the items to send or the message that refuses
// the save. Draft keys are generated, so the form tests read them back from the drafts and follow
// the same draft into the built items with keysOf and sent.
BlueprintItem item(const QString &key, ItemKind kind, const QString &text, QStringList deps = {},
                   std::optional<QString> title = std::nullopt, QStringList attachments = {})
{
    BlueprintItem i;
    i.key = key;
    i.kind = kind;
    i.content.title = std::move(title);
    i.content.text = text;
    i.content.attachments = std::move(attachments);
    i.dependsOn = std::move(deps);
    return i;
}

// An item without a key still adds an empty string, so the list keeps one entry per item and a
// missing key shows up as a mismatch at its position.
QStringList keysOf(const QList<BlueprintItemDraft> &items)
{
    QStringList out;
    for (const BlueprintItemDraft &i : items)
        out.append(i.key.value_or(QString()));
    return out;
}

// Returns null when no built item has the key, which is how a test proves that a draft was left
// out. The pointer leads into the given list, so it must not be kept after build() is assigned
// over that list.
const BlueprintItemDraft *sent(const QList<BlueprintItemDraft> &items, const QString &key)
{
    for (const BlueprintItemDraft &i : items) {
        // The item's key is optional; an absent one compares unequal to every string and is passed
        // over.
        if (i.key == key)
            return &i;
    }
    return nullptr;
}

TEST(BlueprintEditorFormTest, ANewBlueprintStartsWithOneBlankActionAndTheDefaultFinal)
{
    const BlueprintEditorForm form;
    EXPECT_TRUE(form.group(ItemKind::precondition).isEmpty());
    ASSERT_EQ(form.group(ItemKind::action).size(), 1);
    EXPECT_TRUE(form.group(ItemKind::action).first().text.isEmpty());
    EXPECT_EQ(form.finalDraft().text, QStringLiteral("确认任务完成，确认。"));
    EXPECT_EQ(form.flow(ItemKind::action), ItemFlowMode::parallel);
    // Keys: "k", base-36 microseconds, a counter; all distinct.
    const QString a = newBlueprintItemKey();
    const QString b = newBlueprintItemKey();
    EXPECT_TRUE(a.startsWith(QLatin1Char('k')));
    EXPECT_NE(a, b);
    // Dependencies and removal both find a draft by its key, so the starting drafts must not share
    // one.
    EXPECT_NE(form.group(ItemKind::action).first().key, form.finalDraft().key);
}

TEST(BlueprintEditorFormTest, ABlueprintOpensWithItsDraftsAndInferredFlows)
{
    BlueprintView bp;
    bp.title = QStringLiteral("开市前检查");
    // The two preconditions wait for nothing, which reads as parallel. The actions form the chain
    // a1, a2, a3, each waiting for the one just before it, which reads as sequential. The two
    // final items stand apart in the list, so picking the right one cannot depend on them being
    // neighbours.
    bp.items = {item("p1", ItemKind::precondition, "断电"),          item("p2", ItemKind::precondition, "挂牌"),
                item("f1", ItemKind::finalConfirmation, "旧的最终"), item("a1", ItemKind::action, "一"),
                item("a2", ItemKind::action, "二", {"a1"}),          item("a3", ItemKind::action, "三", {"a2"}),
                item("f2", ItemKind::finalConfirmation, "新的最终")};
    const BlueprintEditorForm form = BlueprintEditorForm::fromBlueprint(bp);
    EXPECT_EQ(form.title, bp.title);
    EXPECT_EQ(form.flow(ItemKind::precondition), ItemFlowMode::parallel);
    EXPECT_EQ(form.flow(ItemKind::action), ItemFlowMode::sequential);
    EXPECT_EQ(form.finalDraft().key, QStringLiteral("f2")) << "the later final item is the one edited";
    EXPECT_EQ(form.group(ItemKind::action).size(), 3);

    // A view with neither an action nor a final item is filled up on opening, so the editor has
    // the same starting drafts as a new blueprint.
    BlueprintView noActions;
    noActions.items = {item("p1", ItemKind::precondition, "断电")};
    const BlueprintEditorForm filled = BlueprintEditorForm::fromBlueprint(noActions);
    ASSERT_EQ(filled.group(ItemKind::action).size(), 1);
    EXPECT_TRUE(filled.group(ItemKind::action).first().text.isEmpty());
    EXPECT_EQ(filled.finalDraft().text, QStringLiteral("确认任务完成，确认。"));

    // Custom choices survive opening; attachments missing from the index are dropped.
    BlueprintView custom;
    AttachmentMeta meta;
    meta.id = QStringLiteral("att-1");
    custom.attachments.insert(meta.id, meta);
    // a3 waits for a1 and skips a2. That is neither a list without dependencies nor the full
    // chain, so the flow has to be read as custom. Only att-1 is in the view's attachment index.
    custom.items = {item("a1", ItemKind::action, "一", {}, std::nullopt, {"att-1", "att-gone"}),
                    item("a2", ItemKind::action, "二"), item("a3", ItemKind::action, "三", {"a1"})};
    const BlueprintEditorForm c = BlueprintEditorForm::fromBlueprint(custom);
    EXPECT_EQ(c.flow(ItemKind::action), ItemFlowMode::custom);
    EXPECT_EQ(c.group(ItemKind::action).first().attachmentIds(), QStringList{"att-1"});
}

TEST(BlueprintEditorFormTest, SavingRefusesInTheirOrder)
{
    // A title refusal is kept apart from the other refusals, and a row expects at most one of the
    // two. The last row expects neither.
    struct Case {
        const char *name;
        // Runs on a fresh form, which already has a blank action and a filled final draft, so a
        // row changes only what it needs to reach its own refusal.
        std::function<void(BlueprintEditorForm &)> arrange;
        std::optional<QString> titleError;
        std::optional<QString> error;
    };
    const auto withTitle = [](BlueprintEditorForm &f) { f.title = QStringLiteral("检查"); };
    // Builds on withTitle because a later check is reached only when the earlier ones pass.
    const auto withAction = [withTitle](BlueprintEditorForm &f) {
        withTitle(f);
        f.group(ItemKind::action).first().text = QStringLiteral("做事");
    };
    // The first row also leaves the action blank, yet expects only the title error: the title is
    // checked first and stops the rest.
    const std::vector<Case> cases = {
        {"title of spaces", [](BlueprintEditorForm &f) { f.title = QStringLiteral("   "); },
         QStringLiteral("蓝图标题不能为空。"), std::nullopt},
        {"blank action", withTitle, std::nullopt, QStringLiteral("至少需要一个有内容的执行条目。")},
        {"final of spaces",
         [withAction](BlueprintEditorForm &f) {
             withAction(f);
             f.finalDraft().text = QStringLiteral("  ");
         },
         std::nullopt, QStringLiteral("最终确认内容不能为空。")},
        {"empty precondition still uploading",
         [withAction](BlueprintEditorForm &f) {
             withAction(f);
             f.addDraft(ItemKind::precondition);
             // The draft has no text and would be left out of the items, but its running upload
             // still holds the save back.
             f.group(ItemKind::precondition).first().attachmentsBusy = true;
         },
         std::nullopt, QStringLiteral("请等待附件上传完成，或重试、移除失败的附件。")},
        {"ready", withAction, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        BlueprintEditorForm form;
        c.arrange(form);
        const BlueprintEditorForm::Built built = form.build();
        EXPECT_EQ(built.titleError, c.titleError) << c.name;
        EXPECT_EQ(built.error, c.error) << c.name;
        // A refused build carries no items, so a caller cannot send half a blueprint by
        // overlooking the error.
        EXPECT_EQ(built.items.isEmpty(), c.titleError || c.error) << c.name;
    }
}

TEST(BlueprintEditorFormTest, BlankDraftsAreLeftOutWithTheDependenciesOnThem)
{
    BlueprintEditorForm form;
    form.title = QStringLiteral("  检查  ");
    form.description = QStringLiteral("  说明 ");
    form.addDraft(ItemKind::action);
    form.addDraft(ItemKind::action);
    // A reference into the form, so the assignments below change the drafts themselves. The form
    // starts with one action and two were added, which gives the indexes 0 to 2.
    QList<BlueprintDraft> &actions = form.group(ItemKind::action);
    const QString a = actions[0].key, b = actions[1].key, c = actions[2].key;
    actions[0].text = QStringLiteral("A");
    // A title alone does not fill a draft; without text it still counts as blank.
    actions[1].title = QStringLiteral("只有标题");
    actions[2].text = QStringLiteral("C");
    form.setFlow(ItemKind::action, ItemFlowMode::sequential);
    // Inside the form the chain includes the blank draft, so c waits for b. The blank one is
    // skipped only when the form is built.
    EXPECT_EQ(form.group(ItemKind::action)[2].dependsOn, IdSet({b}));

    BlueprintEditorForm::Built built = form.build();
    EXPECT_EQ(built.title, QStringLiteral("检查"));
    EXPECT_EQ(built.description, QStringLiteral("说明"));
    // Blank b is gone, and the final draft comes after the actions.
    EXPECT_EQ(keysOf(built.items), (QStringList{a, c, form.finalDraft().key}));
    EXPECT_EQ(sent(built.items, c)->dependsOn, QStringList{a}) << "the chain skips the blank draft";
    EXPECT_TRUE(sent(built.items, a)->dependsOn.isEmpty());
    EXPECT_EQ(built.items.last().kind, ItemKind::finalConfirmation);

    // Custom keeps the chain as its choice, but a choice of a blank draft is dropped.
    form.setFlow(ItemKind::action, ItemFlowMode::custom);
    EXPECT_EQ(form.group(ItemKind::action)[2].dependsOn, IdSet({b}));
    built = form.build();
    // Unlike the sequential flow, a custom choice is not linked on to the next filled draft: c
    // chose only b, so it ends up waiting for nothing rather than for a.
    EXPECT_TRUE(sent(built.items, c)->dependsOn.isEmpty());
    EXPECT_FALSE(sent(built.items, b));

    // Parallel clears every dependency of the kind.
    form.setFlow(ItemKind::action, ItemFlowMode::parallel);
    for (const BlueprintDraft &d : form.group(ItemKind::action))
        EXPECT_TRUE(d.dependsOn.isEmpty());
}

TEST(BlueprintEditorFormTest, RemovingAndChoosingDependencies)
{
    BlueprintEditorForm form;
    form.addDraft(ItemKind::action);
    form.addDraft(ItemKind::action);
    form.setFlow(ItemKind::action, ItemFlowMode::custom);
    const QStringList keys = {form.group(ItemKind::action)[0].key, form.group(ItemKind::action)[1].key,
                              form.group(ItemKind::action)[2].key};
    // Sets up a chain by hand: the second waits for the first and the third for the second.
    ASSERT_TRUE(form.setDependencies(keys[1], IdSet({keys[0]})));
    ASSERT_TRUE(form.setDependencies(keys[2], IdSet({keys[1]})));
    // The first cannot wait for what waits for it, directly or not; never for itself.
    EXPECT_EQ(form.blockedDependencies(keys[0]), IdSet({keys[1], keys[2]}));
    const QList<DependencyCandidate> candidates = form.dependencyCandidates(keys[0]);
    // Blocked drafts are still listed as candidates, since both others are blocked here. Only the
    // draft itself is missing from its list.
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[0].id, keys[1]);
    // Both choices are dropped. Waiting for the third would close the loop first, third, second,
    // first, and a draft cannot wait for itself.
    form.setDependencies(keys[0], IdSet({keys[2], keys[0]}));
    EXPECT_TRUE(form.group(ItemKind::action)[0].dependsOn.isEmpty());

    // The step is the depth in the chain: the first is step 1, the second waits for it at step 2,
    // and the third at step 3.
    EXPECT_EQ(form.stepTag(keys[2]).step, 3);
    EXPECT_TRUE(form.stepTag(keys[2]).editable);

    EXPECT_EQ(form.removeDraft(keys[1]), BlueprintEditorForm::RemoveResult::removed);
    // Index 1 is now the former third draft. In the custom flow it is not linked to the first in
    // place of the removed one.
    EXPECT_TRUE(form.group(ItemKind::action)[1].dependsOn.isEmpty()) << "the removed key leaves every set";
    EXPECT_EQ(form.removeDraft(keys[0]), BlueprintEditorForm::RemoveResult::removed);
    EXPECT_EQ(form.removeDraft(keys[2]), BlueprintEditorForm::RemoveResult::refusedLastAction);
    EXPECT_EQ(form.group(ItemKind::action).size(), 1);
    // The final draft is not among those removeDraft looks through, so it cannot be removed by its
    // key.
    EXPECT_EQ(form.removeDraft(form.finalDraft().key), BlueprintEditorForm::RemoveResult::notFound);
}

TEST(BlueprintEditorFormTest, DraftLabels)
{
    // The trimmed title wins. Without one the text is used, cut to 12 characters plus an ellipsis:
    // 20 characters are cut, exactly 12 stay whole. With both blank the number passed in makes the
    // label.
    struct Case {
        QString title;
        QString text;
        QString label;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("  交付  "), QStringLiteral("正文"), QStringLiteral("交付")},
        {QString(), QStringLiteral("一二三四五六七八九十一二三四五六七八九十"),
         QStringLiteral("一二三四五六七八九十一二…")},
        {QString(), QStringLiteral("一二三四五六七八九十一二"), QStringLiteral("一二三四五六七八九十一二")},
        {QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("第 3 条")},
    };
    for (const Case &c : cases) {
        BlueprintDraft d;
        d.title = c.title;
        d.text = c.text;
        EXPECT_EQ(blueprintDraftLabel(d, 3), c.label);
    }
}

TEST(BlueprintEditorFormTest, SnapshotAndScheduleName)
{
    BlueprintEditorForm form;
    BlueprintScheduling scheduling;
    // The snapshot covers the form and the scheduling together, so a change in either one makes
    // the page count as changed.
    const QString before = form.draftState(scheduling);
    scheduling.recurring = true;
    EXPECT_NE(form.draftState(scheduling), before);
    scheduling.recurring = false;
    EXPECT_EQ(form.draftState(scheduling), before) << "on and off again is no change";
    // The order in which assignees were picked must not look like an edit, so both snapshots treat
    // the ids as a set.
    scheduling.assigneeIds = {QStringLiteral("u2"), QStringLiteral("u1")};
    BlueprintScheduling reordered = scheduling;
    reordered.assigneeIds = {QStringLiteral("u1"), QStringLiteral("u2")};
    EXPECT_EQ(form.draftState(scheduling), form.draftState(reordered));
    EXPECT_EQ(scheduling.fingerprint(), reordered.fingerprint());

    // 60 characters is the longest name that stays whole; the 61st is cut off without an ellipsis.
    const QString sixty(60, QChar(u'字'));
    EXPECT_EQ(blueprintScheduleName(sixty), sixty);
    EXPECT_EQ(blueprintScheduleName(sixty + QStringLiteral("多")), sixty);
}

TEST(BlueprintItemSectionTest, HeadersAndStepNotes)
{
    BlueprintView bp;
    AttachmentMeta meta;
    meta.id = QStringLiteral("att-1");
    bp.attachments.insert(meta.id, meta);
    bp.items = {item("a1", ItemKind::action, "断开总闸", {}, QStringLiteral(" 一二三四五六七八九十一二三 ")),
                item("a2", ItemKind::action, "检查", {"a1"}), item("a3", ItemKind::action, "记录", {"a2"}),
                item("f1", ItemKind::finalConfirmation, "交付", {}, std::nullopt, {"att-1", "att-gone"}),
                item("f2", ItemKind::finalConfirmation, "再交付")};
    const QList<BlueprintItemSection> sections = blueprintItemSections(bp);
    // The precondition section is present although the view has no such item, so the indexes below
    // stay fixed.
    ASSERT_EQ(sections.size(), 3);

    const BlueprintItemSection &pre = sections[0];
    EXPECT_EQ(pre.subtitle, QStringLiteral("0 个条目"));
    EXPECT_EQ(pre.pill, QStringLiteral("0 条"));
    EXPECT_FALSE(pre.pillAccent);
    EXPECT_EQ(pre.emptyNote, QStringLiteral("无前置条件"));

    const BlueprintItemSection &actions = sections[1];
    EXPECT_EQ(actions.subtitle, QStringLiteral("3 个条目 · 依次进行"));
    EXPECT_TRUE(actions.pillAccent);
    EXPECT_EQ(actions.items[0].stepNote, QStringLiteral("第 1 步 · 起始"));
    // a1's title has 13 characters between its spaces. It is trimmed first and then cut to 12 plus
    // an ellipsis.
    EXPECT_EQ(actions.items[1].stepNote, QStringLiteral("第 2 步 · 在「一二三四五六七八九十一二…」之后"));
    // a2 has no title, so its text names it.
    EXPECT_EQ(actions.items[2].stepNote, QStringLiteral("第 3 步 · 在「检查」之后"));

    const BlueprintItemSection &finals = sections[2];
    EXPECT_EQ(finals.subtitle, QStringLiteral("2 个条目")) << "the final section shows no flow";
    EXPECT_FALSE(finals.items[0].stepNote);
    EXPECT_EQ(finals.items[0].attachments.size(), 1);
    // The form drops an id that is not in the index, but the section counts it, so a reader can
    // see that an attachment is gone.
    EXPECT_EQ(finals.items[0].missingAttachments, 1);

    BlueprintView branch;
    // Steps follow the dependencies and not the list order. a3 comes last but waits for nothing,
    // so it is step 1. a1 and a2 both wait for it and share step 2, which leaves one other item
    // beside each.
    branch.items = {item("a1", ItemKind::action, "甲", {"a3"}), item("a2", ItemKind::action, "乙", {"a3"}),
                    item("a3", ItemKind::action, "丙")};
    const BlueprintItemSection s = blueprintItemSection(branch, ItemKind::action);
    EXPECT_EQ(s.subtitle, QStringLiteral("3 个条目 · 自定义先后"));
    EXPECT_EQ(s.items[0].stepNote, QStringLiteral("第 2 步 · 在「丙」之后，与另外 1 条同时进行"));
    EXPECT_EQ(s.items[2].stepNote, QStringLiteral("第 1 步 · 起始"));

    BlueprintView parallel;
    parallel.items = {item("a1", ItemKind::action, "甲"), item("a2", ItemKind::action, "乙")};
    const BlueprintItemSection p = blueprintItemSection(parallel, ItemKind::action);
    EXPECT_EQ(p.subtitle, QStringLiteral("2 个条目 · 同时进行"));
    // Items that run together have no order to describe, so there is no note.
    EXPECT_FALSE(p.items[0].stepNote);

    BlueprintView one;
    one.items = {item("a1", ItemKind::action, "甲")};
    // With a single item there is nothing to put in order, so the flow is left out of the
    // subtitle.
    EXPECT_EQ(blueprintItemSection(one, ItemKind::action).subtitle, QStringLiteral("1 个条目"));
}

} // namespace
} // namespace orvane::test
