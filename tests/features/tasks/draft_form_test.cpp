// The create form as data: drafts by kind, flows re-applied on every change,
// the fingerprint behind the unsaved-changes guard, and the items it sends.
#include "features/tasks/api/draft_form.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Joins the keys in the order toList gives, so one expected string checks both the members and
// their order. The result of draft(key) is used without a check, so key must belong to a draft the
// form still holds.
QString depsOf(const TaskDraftForm &form, const QString &key)
{
    return form.draft(key)->dependsOn.toList().join(QLatin1Char(','));
}

TEST(DraftForm, StartsWithOneActionAndTheDefaultFinal)
{
    const TaskDraftForm form;
    EXPECT_TRUE(form.group(ItemKind::precondition).isEmpty());
    ASSERT_EQ(form.group(ItemKind::action).size(), 1);
    // The final draft comes with its text already filled in, which is why later tests can build
    // items after filling in nothing but an action.
    EXPECT_EQ(form.finalDraft().content, QStringLiteral("确认任务完成，确认。"));
    EXPECT_EQ(form.flow(ItemKind::action), ItemFlowMode::parallel);
    EXPECT_TRUE(form.group(ItemKind::action).first().key.startsWith(QStringLiteral("draft-")));
    EXPECT_NE(form.group(ItemKind::action).first().key, form.finalDraft().key);
}

TEST(DraftForm, FlowsAreReappliedUntilCustomAndRemovalCleansSets)
{
    TaskDraftForm form;
    const QString a = form.group(ItemKind::action).first().key;
    const QString b = form.addDraft(ItemKind::action).key;
    EXPECT_EQ(depsOf(form, b), QString()) << "parallel adds no edge";
    // A draft that already exists gets new edges too: b was added under parallel with an empty set
    // and now waits for a.
    form.setFlow(ItemKind::action, ItemFlowMode::sequential);
    EXPECT_EQ(depsOf(form, b), a);
    const QString c = form.addDraft(ItemKind::action).key;
    EXPECT_EQ(depsOf(form, c), b) << "a new draft joins the chain";

    // Switching to custom rewrites nothing, so the edges of the chain become the starting point
    // for choices made by hand.
    form.setFlow(ItemKind::action, ItemFlowMode::custom);
    EXPECT_EQ(depsOf(form, c), b) << "custom keeps what the chain left";
    ASSERT_TRUE(form.setDependencies(c, IdSet{a, b}));
    // In custom mode no flow is derived again, so the removal itself has to take b out of the sets
    // that name it: c goes from {a, b} to {a}.
    EXPECT_EQ(form.removeDraft(b), TaskDraftForm::RemoveResult::removed);
    EXPECT_EQ(depsOf(form, c), a) << "the removed key leaves every set, the rest stays";

    // Leaving custom mode drops the choices made by hand: c loses its edge to a.
    form.setFlow(ItemKind::action, ItemFlowMode::parallel);
    EXPECT_EQ(depsOf(form, c), QString());
}

TEST(DraftForm, TheLastActionCannotBeRemoved)
{
    TaskDraftForm form;
    const QString only = form.group(ItemKind::action).first().key;
    EXPECT_EQ(form.removeDraft(only), TaskDraftForm::RemoveResult::refusedLastAction);
    EXPECT_EQ(form.group(ItemKind::action).size(), 1);
    // The final draft lies outside the removable groups, so its key gives notFound, while the last
    // action is found and refused.
    EXPECT_EQ(form.removeDraft(form.finalDraft().key), TaskDraftForm::RemoveResult::notFound);
    const QString pre = form.addDraft(ItemKind::precondition).key;
    EXPECT_EQ(form.removeDraft(pre), TaskDraftForm::RemoveResult::removed) << "preconditions may all go";
}

TEST(DraftForm, ChosenDependenciesCannotCloseACycleOrLeaveTheGroup)
{
    TaskDraftForm form;
    const QString a = form.group(ItemKind::action).first().key;
    const QString b = form.addDraft(ItemKind::action).key;
    const QString c = form.addDraft(ItemKind::action).key;
    const QString pre = form.addDraft(ItemKind::precondition).key;
    // Sequential first builds a, b, c as a chain, and custom then keeps it, so the checks below
    // start with b waiting for a and c waiting for b.
    form.setFlow(ItemKind::action, ItemFlowMode::sequential);
    form.setFlow(ItemKind::action, ItemFlowMode::custom);

    // b waits for a directly and c does so through b, so a waiting for either would close a cycle.
    // The draft asked about is not in its own blocked list.
    EXPECT_EQ(form.blockedDependencies(a).toList(), (QStringList{b, c}));
    // Ids that don't fit are dropped, and the call still returns true. A true result therefore
    // does not mean that each id was kept: here all four go, c for the cycle, pre for its group, a
    // as itself and "nobody" as unknown.
    ASSERT_TRUE(form.setDependencies(a, IdSet{c, pre, a, QStringLiteral("nobody")}));
    EXPECT_EQ(depsOf(form, a), QString()) << "C waits for A, the rest is outside the group";
    // The final draft takes no dependencies at all, so here the call is refused instead of
    // filtering the set.
    EXPECT_FALSE(form.setDependencies(form.finalDraft().key, IdSet{a}));

    // The candidates of b are a and c, without b itself. c is listed although it waits for b, so
    // being a candidate does not mean that the edge is allowed.
    const QList<DependencyCandidate> candidates = form.dependencyCandidates(b);
    ASSERT_EQ(candidates.size(), 2);
    // a has no text yet, so its label falls back to its position in the group, counted from 1.
    EXPECT_EQ(candidates[0].label, QStringLiteral("第 1 条"));
    EXPECT_EQ(candidates[1].id, c);
}

TEST(DraftForm, StepTagsNumberTheGroup)
{
    TaskDraftForm form;
    const QString a = form.group(ItemKind::action).first().key;
    EXPECT_FALSE(form.stepTag(a).shown) << "one draft has no tag";
    const QString b = form.addDraft(ItemKind::action).key;
    const QString c = form.addDraft(ItemKind::action).key;
    // The text has 13 characters. The sentence checked below quotes the first 12 and an ellipsis,
    // so this is the shortest text that shows the cut.
    form.draft(a)->content = QStringLiteral("检查传感器并记录读数和温度");
    EXPECT_FALSE(form.stepTag(b).shown) << "parallel has no tag";

    form.setFlow(ItemKind::action, ItemFlowMode::sequential);
    DraftStepTag tag = form.stepTag(c);
    EXPECT_TRUE(tag.shown);
    EXPECT_FALSE(tag.editable);
    EXPECT_EQ(tag.step, 3);
    EXPECT_FALSE(tag.after.has_value()) << "only custom mode says what it waits for";

    form.setFlow(ItemKind::action, ItemFlowMode::custom);
    // c now waits for a instead of b, while b keeps its edge to a from the chain. Both land on
    // step 2, hence the "one other at the same time" in the sentence, while a is alone on step 1.
    form.setDependencies(c, IdSet{a});
    tag = form.stepTag(c);
    EXPECT_TRUE(tag.editable);
    EXPECT_EQ(tag.step, 2);
    EXPECT_EQ(tag.sentence(), QStringLiteral("在「检查传感器并记录读数和温…」之后，与另外 1 条同时进行"));
    EXPECT_EQ(form.stepTag(a).sentence(), QStringLiteral("起始"));
}

TEST(DraftForm, FingerprintSeesWhatTheUserCanChange)
{
    struct Case {
        const char *name;
        std::function<void(TaskDraftForm &)> edit;
        bool changed;
    };
    const std::vector<Case> cases{
        {"typing then restoring",
         [](TaskDraftForm &f) {
             // The title is changed and put back within one edit: the fingerprint goes by the
             // current values, not by whether a field was touched.
             f.title = QStringLiteral("x");
             f.title.clear();
         },
         false},
        {"a trailing blank", [](TaskDraftForm &f) { f.title = QStringLiteral(" "); }, true},
        {"the private switch", [](TaskDraftForm &f) { f.privateTask = true; }, false},
        {"urgency", [](TaskDraftForm &f) { f.priority = TaskPriority::urgent; }, true},
        {"allow others", [](TaskDraftForm &f) { f.allowOthersEdit = true; }, true},
        {"assignee order only",
         [](TaskDraftForm &f) {
             // Each form starts with the assignees a, b, so this edit changes their order and
             // nothing else.
             f.setAssignees({"b", "a"});
         },
         false},
        {"a flow mode", [](TaskDraftForm &f) { f.setFlow(ItemKind::precondition, ItemFlowMode::custom); }, true},
        {"a new draft", [](TaskDraftForm &f) { f.addDraft(ItemKind::precondition); }, true},
        {"the final text", [](TaskDraftForm &f) { f.finalDraft().content += QStringLiteral("。"); }, true},
        {"an attachment", [](TaskDraftForm &f) { f.group(ItemKind::action)[0].attachmentIds = {"att-1"}; }, true},
        {"uploading state", [](TaskDraftForm &f) { f.group(ItemKind::action)[0].uploading = true; }, false},
    };
    // Each case gets a new form, so edits don't add up, and the assignees are set before the first
    // fingerprint so that they belong to the baseline.
    for (const Case &c : cases) {
        TaskDraftForm form;
        form.setAssignees({"a", "b"});
        const QString before = form.fingerprint();
        c.edit(form);
        // Comparing two booleans lets one check cover both directions: edits that must show and
        // edits that must not.
        EXPECT_EQ(form.fingerprint() != before, c.changed) << c.name;
    }

    TaskDraftForm blank;
    const QString fresh = blank.fingerprint();
    DraftBlueprint bp{QStringLiteral("bp-1"), QStringLiteral("周检"), QStringLiteral("按表检查"), 3, {}};
    blank.applyBlueprint(bp);
    EXPECT_NE(blank.fingerprint(), fresh) << "the blueprint is part of the form";
}

TEST(DraftForm, BuildsItemsFromFilledDraftsOnly)
{
    TaskDraftForm form;
    const QString a = form.group(ItemKind::action).first().key;
    const QString b = form.addDraft(ItemKind::action).key;
    const QString c = form.addDraft(ItemKind::action).key;
    // The flow runs over the whole group, so in the form b waits for the still empty a. The built
    // items must chain the filled drafts alone: b first, then c after b.
    form.setFlow(ItemKind::action, ItemFlowMode::sequential);
    form.draft(b)->content = QStringLiteral("  断开总闸 ");
    // A title of blanks is sent as no title at all, not as an empty string.
    form.draft(b)->title = QStringLiteral("  ");
    form.draft(c)->content = QStringLiteral("挂牌");
    form.draft(c)->title = QStringLiteral(" 挂牌 ");

    const TaskDraftForm::Built built = form.buildItems();
    ASSERT_FALSE(built.error) << built.error->toStdString();
    // Two filled actions and the final confirmation, which comes last and waits for nothing.
    ASSERT_EQ(built.items.size(), 3);
    EXPECT_EQ(built.items[0].key, b);
    EXPECT_EQ(built.items[0].content.text, QStringLiteral("断开总闸"));
    EXPECT_FALSE(built.items[0].content.title);
    EXPECT_TRUE(built.items[0].dependsOn.isEmpty()) << "the empty draft before it is skipped";
    EXPECT_EQ(built.items[1].dependsOn, QStringList{b});
    EXPECT_EQ(built.items[1].content.title, QStringLiteral("挂牌"));
    EXPECT_EQ(built.items[2].kind, ItemKind::finalConfirmation);
    EXPECT_TRUE(built.items[2].dependsOn.isEmpty());
    EXPECT_FALSE(
        std::any_of(built.items.begin(), built.items.end(), [&](const TaskItemDraft &i) { return i.key == a; }));
}

TEST(DraftForm, CustomSetsLoseEmptyDraftsWhenSent)
{
    TaskDraftForm form;
    const QString a = form.group(ItemKind::action).first().key;
    const QString b = form.addDraft(ItemKind::action).key;
    form.setFlow(ItemKind::action, ItemFlowMode::custom);
    // The prerequisite a has no text and will not be sent, so the built b must lose this edge. The
    // filtering happens on the way out and leaves the form's own set as it is.
    form.setDependencies(b, IdSet{a});
    form.draft(b)->content = QStringLiteral("记录读数");
    const TaskDraftForm::Built built = form.buildItems();
    ASSERT_EQ(built.items.size(), 2);
    EXPECT_TRUE(built.items[0].dependsOn.isEmpty());
    EXPECT_EQ(depsOf(form, b), a) << "the form itself keeps the choice";
}

TEST(DraftForm, RefusalsComeInTheirOrder)
{
    struct Case {
        const char *name;
        std::function<void(TaskDraftForm &)> edit;
        const char *error;
    };
    // Gives the first action a text, so that a case gets past the "nothing to do" refusal and
    // reaches its own.
    const auto fill = [](TaskDraftForm &f) { f.group(ItemKind::action)[0].content = QStringLiteral("做事"); };
    const std::vector<Case> cases{
        {"nothing to do", [](TaskDraftForm &) {}, "至少需要一个有内容的执行条目。"},
        {"uploading wins over everything",
         [](TaskDraftForm &f) {
             // Three refusals apply at once: a running upload, a blank final text and no filled
             // action. The upload has to be the one reported.
             f.finalDraft().uploading = true;
             f.finalDraft().content.clear();
         },
         "请等待附件上传完成，或重试、移除失败的附件。"},
        {"attachment without text",
         [&](TaskDraftForm &f) {
             fill(f);
             f.addDraft(ItemKind::precondition);
             // An empty draft is normally skipped, but an attachment on it turns the missing text
             // into an error.
             f.group(ItemKind::precondition)[0].attachmentIds = {"a"};
         },
         "含附件的条目还需要填写内容。"},
        {"blank final",
         [&](TaskDraftForm &f) {
             fill(f);
             f.finalDraft().content = QStringLiteral("  ");
         },
         "最终确认条目的内容不能为空。"},
    };
    for (const Case &c : cases) {
        TaskDraftForm form;
        c.edit(form);
        const TaskDraftForm::Built built = form.buildItems();
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(built.error) << c.name;
        EXPECT_EQ(*built.error, QString::fromUtf8(c.error)) << c.name;
    }

    TaskDraftForm fromBlueprint;
    // No action is filled in here, which would be refused without a blueprint. With one, the list
    // stays empty and even the final draft is left out.
    fromBlueprint.applyBlueprint({QStringLiteral("bp"), QStringLiteral("t"), QString(), 1, {}});
    const TaskDraftForm::Built built = fromBlueprint.buildItems();
    EXPECT_FALSE(built.error) << "a blueprint brings its own items";
    EXPECT_TRUE(built.items.isEmpty());
}

} // namespace
} // namespace orvane
