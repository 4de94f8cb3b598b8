// The example feature end to end: a page loaded by module URI against the
// fake service, driven as a person would, and its controller on its own.
// The host page shows its body once the handle has the controller; the
// tests reach the controller through the body.
#include "application/example_notes_controller.h"
#include "example_routes.h"
#include "support/log_capture.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Fixture of a signed-in harness over a backend seeded with two notes. One note is open and one is
// done, so the unfiltered list starts at a count of 2 and the open count at 1; the numbers in the
// tests build on that.
class ExamplePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.notes = {{"n-a", "买牛奶", false}, {"n-b", "写周报", true}};
        backend.install(page.service());
        // Registered before a page is loaded or a provider is watched, since both go through this
        // container.
        example::registerExampleProviders(page.container().registry());
        // The note endpoints ask for a user, so the sign-in has to come first. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(page.signIn());
    }

    // Uses EXPECT because ASSERT needs a function that returns void; callers assert the returned
    // root themselves before going on.
    QQuickItem *loadPage()
    {
        QQuickItem *root = page.load("Orvane.Example", "ExampleNotesPage");
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        return root;
    }
    // Call it once the body is there: the result of find is used without a null check. The tests
    // wait for the list first.
    QObject *controller() { return page.find("notesBody")->property("controller").value<QObject *>(); }

    // The backend outlives the page harness: its fake service may still
    // answer a request while the harness winds down.
    ExampleNotesBackend backend;
    // Declared last, so it is destroyed first: members go in reverse order of declaration.
    // Swapping the two would leave the handlers with a pointer to a dead backend.
    PageHarness page;
};

TEST_F(ExamplePageTest, ShowsTheListAndAddsANoteThroughTheActionWithoutResettingTheList)
{
    QQuickItem *root = loadPage();
    ASSERT_TRUE(root);
    // The root exists before the body does, so the list has to be waited for instead of looked up
    // at once.
    ASSERT_TRUE(page.waitUntil([&] { return page.find("notesList") != nullptr; }));
    QQuickItem *list = page.find("notesList");
    ASSERT_TRUE(page.waitFor(list, "count", 2));
    EXPECT_EQ(page.find("openCount")->property("text").toString(), "未完成 1");

    auto *model = qobject_cast<QAbstractItemModel *>(list->property("model").value<QObject *>());
    ASSERT_TRUE(model);
    // Watches the model's signals and indexes through every later change and aborts the run at the
    // first inconsistency, so a wrong row patch is caught even if the final count is right.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // Kept only to compare identity: an add must change the state inside the controller, not
    // replace the controller.
    QObject *before = controller();

    page.typeText(page.find("titleField"), "订机票");
    page.click(page.find("addButton"));
    // The third row comes from onAdded as soon as the post is answered. The quiet refresh that
    // follows brings the same three notes, so the count holds whether or not it has finished.
    ASSERT_TRUE(page.waitFor(list, "count", 3));
    EXPECT_EQ(page.find("openCount")->property("text").toString(), "未完成 2");
    EXPECT_EQ(resets, 0) << "the refresh patched the rows";
    EXPECT_EQ(controller(), before) << "the same controller across its reload";
    EXPECT_EQ(page.find("titleField")->property("text").toString(), "");
    EXPECT_TRUE(page.errorToasts.isEmpty());
    ASSERT_EQ(backend.notes.size(), 3);
    EXPECT_EQ(backend.notes.last().title, "订机票");
}

TEST_F(ExamplePageTest, AFailedActionShowsItsErrorLineAndTheErrorToastAndKeepsTheInput)
{
    QQuickItem *root = loadPage();
    ASSERT_TRUE(root);
    ASSERT_TRUE(page.waitUntil([&] { return page.find("notesList") != nullptr; }));
    ASSERT_TRUE(page.waitFor(page.find("notesList"), "count", 2));
    // Set after the list has loaded and limited to the POST, so the page starts normally and the
    // add alone meets the 503.
    page.service().serverError(503, FaultScope{"POST", "/example/notes"});

    page.typeText(page.find("titleField"), "订机票");
    page.click(page.find("addButton"));
    QQuickItem *errorLine = page.find("errorLine");
    // The failure leaves addNote as an exception, so onAdded never appends a row: the list below
    // stays at 2, and the error line and the single toast carry the same text.
    ASSERT_TRUE(page.waitUntil([&] { return !errorLine->property("text").toString().isEmpty(); }));
    ASSERT_EQ(page.errorToasts.size(), 1);
    EXPECT_EQ(errorLine->property("text").toString(), page.errorToasts.first());
    EXPECT_EQ(page.find("notesList")->property("count").toInt(), 2);
    EXPECT_FALSE(page.find("addButton")->property("busy").toBool()) << "not busy any more";
}

TEST_F(ExamplePageTest, TheOpenOnlyModePatchesTheRowsAndLeavesTheCountsAlone)
{
    QQuickItem *root = loadPage();
    ASSERT_TRUE(root);
    ASSERT_TRUE(page.waitUntil([&] { return page.find("notesList") != nullptr; }));
    QQuickItem *list = page.find("notesList");
    ASSERT_TRUE(page.waitFor(list, "count", 2));
    auto *model = qobject_cast<QAbstractItemModel *>(list->property("model").value<QObject *>());
    ASSERT_TRUE(model);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Like the other two spies it is attached after the first load, so it counts what the toggles
    // cause and nothing from the start.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    auto *notes = qobject_cast<example::ExampleNotesController *>(controller());
    ASSERT_TRUE(notes);
    // The first load has already moved the open count from 0 to 1 and emitted this signal once;
    // the spy must not see that one.
    QSignalSpy counts(notes, &example::ExampleNotesController::countsChanged);
    QSignalSpy filter(notes, &example::ExampleNotesController::filterChanged);

    page.click(page.find("openOnly"));
    ASSERT_TRUE(page.waitFor(list, "count", 1));
    // A row has a single role, "note", that holds the whole gadget. Its number is looked up by
    // name, so the test doesn't depend on how roles are numbered.
    EXPECT_EQ(model->data(model->index(0, 0), model->roleNames().key("note")).value<example::ExampleNoteRow>().title,
              "买牛奶");
    EXPECT_EQ(page.find("openCount")->property("text").toString(), "未完成 1");
    // Back to all notes: two real changes of the filter make two filterChanged. The open count is
    // taken over all notes whatever the filter, stays 1 throughout, and so emits nothing.
    page.click(page.find("openOnly"));
    ASSERT_TRUE(page.waitFor(list, "count", 2));
    EXPECT_EQ(filter.count(), 2);
    EXPECT_EQ(counts.count(), 0) << "the counts did not change";
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ExamplePageTest, AFailedQuietRefreshAfterAnAddKeepsTheNewRowAndShowsNothing)
{
    ProviderContainer &container = page.container();
    // The provider is declared AutoDispose::Yes, so the watch is held to the end of the test while
    // the bare notifier pointer is in use.
    auto watch = container.watch(example::exampleNotesProvider);
    auto *notes = container.notifier(example::exampleNotesProvider);
    ASSERT_TRUE(page.waitUntil([&] { return notes->hasValue(); }));
    QSignalSpy counts(notes, &example::ExampleNotesController::countsChanged);
    // Set after the first load has its value and for GET alone: the add's POST succeeds and the
    // refresh behind it fails.
    page.service().serverError(503, FaultScope{"GET", "/example/notes"});
    LogCapture log;

    // True means the action has started, not that the note is stored; the outcome has to be waited
    // for.
    EXPECT_TRUE(notes->add("订机票"));
    ASSERT_TRUE(page.waitUntil([&] { return log.anyContains(QStringLiteral("refresh the example notes")); }))
        << "the refresh's failure is logged under its name";
    EXPECT_EQ(notes->notes()->count(), 3) << "the added note stays";
    EXPECT_EQ(notes->openCount(), 2);
    // One emission, for 1 to 2 when onAdded sets the new list. The failed refresh throws before it
    // reaches setData, so neither rows nor counts move again.
    EXPECT_EQ(counts.count(), 1);
    EXPECT_TRUE(notes->adding()->error().isEmpty());
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "a background refresh tells nobody";
}

TEST_F(ExamplePageTest, TheActionRunsOnceWhileBusyAndRefusesAnEmptyTitle)
{
    ProviderContainer &container = page.container();
    auto watch = container.watch(example::exampleNotesProvider);
    auto *notes = container.notifier(example::exampleNotesProvider);
    ASSERT_TRUE(page.waitUntil([&] { return notes->hasValue(); }));

    EXPECT_TRUE(notes->add("一"));
    // The first add is still waiting for its answer, as no event loop has run in between. The
    // refused title never reaches the backend, which ends at 2 + 1 = 3 notes.
    EXPECT_FALSE(notes->add("二")) << "a second click while the first runs does nothing";
    ASSERT_TRUE(page.waitUntil([&] { return !notes->adding()->busy(); }));
    EXPECT_EQ(backend.notes.size(), 3);

    // Accepted, because the action is free again, but the title trims to nothing and addNote
    // throws before it asks for the repository. The refusal therefore shows in adding()->error(),
    // not in the return value, and the POST count stays at the 1 from the first add.
    EXPECT_TRUE(notes->add("   "));
    ASSERT_TRUE(page.waitUntil([&] { return !notes->adding()->busy(); }));
    EXPECT_FALSE(notes->adding()->error().isEmpty());
    EXPECT_EQ(page.service().requestCount("/example/notes", "POST"), 1) << "nothing sent";
}

} // namespace
} // namespace orvane::test
