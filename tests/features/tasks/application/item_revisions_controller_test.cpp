/*
 * Drives the revision list controller through a scripted loader, so each test decides what every
 * page request answers and can check which cursors were asked for. The fixture wires the script
 * into the controller, resets the shared toast state around each test and keeps a model tester
 * attached to the rows. A test appends a step, starts a load, waits for it to end and then checks
 * the body, rows, cursor or toast. Steps are consumed in order, so one has to be queued before
 * every load that reaches the loader.
 */
#include "features/tasks/application/item_revisions_controller.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvane;
using namespace orvane::test;

namespace {

// The spaces around the change reason are deliberate: the author line is later expected to show it
// trimmed.
TaskItemRevision revision(qint64 version, bool current = false)
{
    TaskItemRevision r;
    r.version = version;
    r.content.text = QStringLiteral("第%1版的内容").arg(version);
    r.author.displayName = QStringLiteral("阿强");
    r.changeReason = QStringLiteral("  补充说明 ");
    r.isCurrent = current;
    return r;
}

// hasMore and next are set independently, so a test can build a page that promises more rows but
// gives no cursor.
TaskItemRevisionPage page(QList<TaskItemRevision> rows, bool hasMore, std::optional<qint64> next)
{
    TaskItemRevisionPage p;
    p.itemId = QStringLiteral("i1");
    p.currentVersion = 3;
    p.revisions = std::move(rows);
    p.hasMore = hasMore;
    p.nextBeforeVersion = next;
    return p;
}

// Answers in turn with the given outcomes; records the cursors asked for.
struct ScriptedLoader {
    enum class Fail { none, api, other };
    struct Step {
        TaskItemRevisionPage page;
        Fail fail = Fail::none;
    };
    // Both lists are shared pointers because the controller keeps the loader: steps appended after
    // setLoader still reach it, and the test sees the cursors it records.
    std::shared_ptr<QList<Step>> steps = std::make_shared<QList<Step>>();
    std::shared_ptr<QList<std::optional<qint64>>> asked = std::make_shared<QList<std::optional<qint64>>>();

    ItemRevisionsController::Loader loader() const
    {
        return [steps = steps, asked = asked](QString, QString,
                                              std::optional<qint64> before) -> QCoro::Task<TaskItemRevisionPage> {
            // Delegates to a static coroutine because its by-value parameters live in the
            // coroutine frame, whereas the captures of a coroutine lambda live in the lambda
            // object and could be gone on resumption.
            return answer(steps, asked, before);
        };
    }
    static QCoro::Task<TaskItemRevisionPage> answer(std::shared_ptr<QList<Step>> steps,
                                                    std::shared_ptr<QList<std::optional<qint64>>> asked,
                                                    std::optional<qint64> before)
    {
        // Recorded before the outcome is chosen, so failed requests count as asked too.
        asked->append(before);
        const Step step = steps->takeFirst();
        if (step.fail == Fail::api)
            throw ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("gone"));
        if (step.fail == Fail::other)
            throw std::runtime_error("disk on fire");
        co_return step.page;
    }
};

class RevisionsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        // As the app does at start-up: action failures become error toasts.
        ActionFeedback::setErrorSink([](const std::exception_ptr &error) { OrvaneToast::error(error); });
        controller.setTaskId(QStringLiteral("t1"));
        controller.setItemId(QStringLiteral("i1"));
        controller.setLoader(script.loader());
    }
    void TearDown() override
    {
        // The sink and the toast state are global, so they are cleared here to keep them from
        // reaching the next test.
        ActionFeedback::setErrorSink({});
        OrvaneToast::resetForTesting();
    }

    // Asks for the older page as the button does and waits for the action to end.
    void loadMore()
    {
        // loadMore gives nothing to await, so loadingMore marks the end. The wait also passes when
        // no load was started.
        controller.loadMore();
        ASSERT_TRUE(waitUntil([&] { return !controller.loadingMore(); }));
    }

    ScriptedLoader script;
    ItemRevisionsController controller;
    // Declared after the controller because it is built from the controller's model; a broken
    // model signal aborts the test run.
    QAbstractItemModelTester tester{controller.revisions(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(RevisionsFixture, AnyFailureOfTheFirstPageEndsTheSkeletonInTheErrorBody)
{
    for (const auto fail : {ScriptedLoader::Fail::api, ScriptedLoader::Fail::other}) {
        script.steps->append({page({}, false, {}), fail});
        runUntil(controller.loadTask());
        EXPECT_FALSE(controller.loading());
        EXPECT_EQ(controller.body(), ItemRevisionsController::Body::Error);
        EXPECT_FALSE(controller.error().isEmpty());
    }
    // 重试 loads again and shows the rows.
    script.steps->append({page({revision(1, true)}, false, {})});
    runUntil(controller.loadTask());
    EXPECT_EQ(controller.body(), ItemRevisionsController::Body::Content);
    EXPECT_TRUE(controller.error().isEmpty());
    EXPECT_EQ(controller.revisions()->rowCount(), 1);
    EXPECT_FALSE(controller.hasMore());
}

TEST_F(RevisionsFixture, OlderPagesAppendWithoutDeduplicationAndFailuresKeepTheList)
{
    script.steps->append({page({revision(3, true), revision(2)}, true, 2)});
    runUntil(controller.loadTask());
    // Version 2 is in both pages: rows 3, 2 followed by 2, 1 give four rows, and index 2 holds the
    // second copy of version 2.
    script.steps->append({page({revision(2), revision(1)}, true, 1)});
    loadMore();
    EXPECT_EQ(*script.asked, (QList<std::optional<qint64>>{std::nullopt, 2}));
    ASSERT_EQ(controller.revisions()->rowCount(), 4);
    EXPECT_EQ(controller.page()->revisions.size(), 4);
    EXPECT_EQ(controller.rows()->rows().at(2).version, 2);
    EXPECT_EQ(controller.nextBeforeVersion(), 1);

    // A failed older page (of any kind) reports an error toast and keeps everything.
    for (const auto fail : {ScriptedLoader::Fail::api, ScriptedLoader::Fail::other}) {
        // The toast of the previous pass may still be showing, so a higher counter is what proves
        // that this failure raised its own.
        const int before = OrvaneToast::sequenceCounter();
        script.steps->append({page({}, false, {}), fail});
        loadMore();
        EXPECT_FALSE(controller.loadingMore());
        EXPECT_TRUE(controller.hasMore());
        EXPECT_EQ(controller.revisions()->rowCount(), 4);
        ASSERT_TRUE(OrvaneToast::overlayToast());
        EXPECT_GT(OrvaneToast::sequenceCounter(), before);
        EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    }
}

TEST_F(RevisionsFixture, MoreWithoutACursorDoesNothingAndTextsFollowTheContent)
{
    script.steps->append({page({revision(1, true)}, true, std::nullopt)});
    runUntil(controller.loadTask());
    EXPECT_TRUE(controller.hasMore()); // the button shows…
    loadMore();
    // The one entry is the first page's request. No further step is queued, so a second request
    // would have nothing to take.
    EXPECT_EQ(script.asked->size(), 1); // …and does nothing

    const ItemRevisionEntry row = controller.rows()->rows().at(0);
    EXPECT_EQ(row.versionLabel, "第 1 版");
    EXPECT_EQ(row.authorLine, "阿强：补充说明");
    EXPECT_TRUE(row.isCurrent);

    // A title of spaces only counts as empty and gives the default subtitle, while a real one is
    // shown trimmed.
    controller.setTitle(QStringLiteral("   "));
    EXPECT_EQ(controller.subtitle(), "最新的修订排在最前");
    controller.setTitle(QStringLiteral(" 检查电源 "));
    EXPECT_EQ(controller.subtitle(), "检查电源");
}

} // namespace
