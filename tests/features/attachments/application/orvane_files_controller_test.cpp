// The shared-files page controller against the fake service: paging, the
// filter switch that drops late pages, a failing next page that never leaves
// "加载中…" behind, removal without a reload, and what opening a row asks for.
#include "../attachment_fixture.h"

#include "core/offline/offline_state.h"
#include "core/providers/provider_container.h"
#include "features/attachments/application/shared_files/orvane_files_controller.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/routes/shared_file_routes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace orvane::test {
using namespace orvane::attachments;
namespace {

// Runs the real controller and repository against the fake service. The provider container is the
// fixture's own, and the native picker is replaced by a fake channel.
class OrvaneFilesControllerTest : public AttachmentTest {
protected:
    // The toast state is static and would carry over from one test to the next, so it is reset
    // first. An overlay is attached so that shown toasts can be read back, and the repository is
    // overridden before any test opens the controller.
    void SetUp() override
    {
        AttachmentTest::SetUp();
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        container.override(attachmentRepositoryProvider, repo);
    }
    // Toasts are cleared before the base fixture takes down what it set up, the reverse of the
    // order in SetUp.
    void TearDown() override
    {
        OrvaneToast::resetForTesting();
        AttachmentTest::TearDown();
    }

    // `count` rows, the first added last so that the list reads f0, f1, …
    void addFiles(int count, const QString &prefix = QStringLiteral("f"), bool images = false,
                  const QString &source = QStringLiteral("MANUAL"))
    {
        // The service lists the newest first, so counting down puts number 0 on top: for three
        // files, f2 is added, then f1, then f0. A later call of addFiles puts its rows above the
        // earlier ones.
        for (int i = count - 1; i >= 0; --i) {
            const QString name = QStringLiteral("%1%2%3").arg(prefix).arg(i).arg(images ? ".png" : ".txt");
            const FakeAttachment &a =
                images ? attachments().add(space, name, QStringLiteral("image/png"), demoPng(8, 8, i), owner->id)
                       : attachments().add(space, name, QStringLiteral("text/plain"), name.toUtf8(), owner->id);
            // The attachment alone would not appear on the page; it must also be registered as a
            // shared file of the space.
            fakeSharedFiles(service).add(space, a.id, source, owner->id);
        }
    }

    // Watching the provider keeps the controller alive for the whole test, and the raw pointer is
    // only valid that long. The model tester stops the test as soon as the rows model breaks the
    // rules of Qt's item models, for example with wrong insert or remove signals. Callers check
    // the result for null.
    OrvaneFilesController *open()
    {
        watch.emplace(container.watch(orvaneFilesProvider(space)));
        OrvaneFilesController *c = container.notifier(orvaneFilesProvider(space));
        if (c)
            tester.emplace(c->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return c;
    }

    static QStringList names(const OrvaneFilesController &c)
    {
        QStringList out;
        for (const OrvaneSharedFile &f : c.items())
            out << f.attachment.fileName;
        return out;
    }
    // The first load and a next page have separate flags, so both must be clear. The tests mostly
    // wait for a row count as well, which ties the wait to the load they mean.
    static bool idle(const OrvaneFilesController &c) { return !c.isLoading() && !c.loadingMore(); }
    // An empty string means that no toast is shown, which is how the tests check for silence.
    static QString toast()
    {
        const auto t = OrvaneToast::overlayToast();
        return t ? t->message : QString();
    }
    QString filesPath() const { return QStringLiteral("/orvanes/") + space + QStringLiteral("/files"); }

    // A picked file in HOME, as the desktop's picker hands it over.
    QVariantMap picked(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.path() + QStringLiteral("/picked/") + name;
        writeFile(path, bytes);
        return {{"path", path}, {"name", name}, {"mimeType", "text/plain"}};
    }

    FakeMethodChannel media{channels.registry, QStringLiteral("orvane/media")};
    ProviderContainer container;
    // The type of the watch handle is taken from the call itself, which decltype does not run. It
    // is optional because only open() fills it. Members are destroyed in reverse order, so the
    // tester goes first, then the watch, and the container last of the three; this order of
    // declaration must be kept.
    std::optional<decltype(std::declval<ProviderContainer &>().watch(orvaneFilesProvider(QString())))> watch;
    std::optional<QAbstractItemModelTester> tester;
};

// 65 files make pages of 30, 30 and 5 rows, and the short last page ends the list.
TEST_F(OrvaneFilesControllerTest, PagesOfThirtyAppendInOrderWithTheCursorOfTheLastPage)
{
    addFiles(65);
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    // Checked before any event has run, so the skeleton has to show from the moment the controller
    // is opened.
    EXPECT_TRUE(c->showSkeleton());
    ASSERT_TRUE(waitUntil([&] { return c->count() == 30 && idle(*c); }));
    EXPECT_TRUE(c->hasMore());
    EXPECT_TRUE(c->countShown());
    c->loadMore();
    c->loadMore(); // a second tap while the first runs changes nothing
    // The flag is set within loadMore() itself, not when the request is answered; this is what
    // makes a second tap harmless.
    EXPECT_TRUE(c->loadingMore());
    EXPECT_EQ(c->loadMoreLabel(), QStringLiteral("加载中…"));
    ASSERT_TRUE(waitUntil([&] { return c->count() == 60 && idle(*c); }));
    c->loadMore();
    ASSERT_TRUE(waitUntil([&] { return c->count() == 65 && idle(*c); }));
    EXPECT_FALSE(c->hasMore());
    QStringList expected;
    for (int i = 0; i < 65; ++i)
        expected << QStringLiteral("f%1.txt").arg(i);
    EXPECT_EQ(names(*c), expected);

    const QList<FakeRequest> gets = service.requestsTo(filesPath(), "GET");
    // Three requests for three pages: the second tap above sent nothing of its own.
    ASSERT_EQ(gets.size(), 3);
    EXPECT_FALSE(gets.at(0).queryValue(QStringLiteral("before")));
    EXPECT_EQ(gets.at(0).queryValue(QStringLiteral("filter")), QStringLiteral("all"));
    EXPECT_EQ(gets.at(0).queryValue(QStringLiteral("limit")), QStringLiteral("30"));
    // The cursor is the id of the last row already shown: row 29 for the second page and row 59
    // for the third. The first request carries none.
    EXPECT_EQ(gets.at(1).queryValue(QStringLiteral("before")), c->items().at(29).id);
    EXPECT_EQ(gets.at(2).queryValue(QStringLiteral("before")), c->items().at(59).id);
}

TEST_F(OrvaneFilesControllerTest, FailingNextPageClearsItsFlagShowsTheErrorAndCanBeRetried)
{
    // 40 files leave ten rows for a second page, so there is something to fail and later to retry.
    addFiles(40);
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return c->count() == 30 && idle(*c); }));

    // One way for the next page to fail, and whether the user is told of it by a toast.
    struct Case {
        const char *why;
        std::function<void()> fault;
        bool toasted; // a lost connection is told by the offline banner instead
    };
    // The first two faults hit a single request and are then used up. The third replaces the route
    // for good, with an answer that succeeds but whose items are a number, so it must stay last,
    // and the real routes have to be installed again after the loop.
    const Case cases[] = {
        {"a server error", [&] { service.serverError(500, onRoute("GET", filesPath()), 1); }, true},
        {"a connection cut midway", [&] { service.dropMidBody(onRoute("GET", filesPath()), 1); }, false},
        {"a page the client cannot read",
         [&] {
             service.removeRoute("GET", QStringLiteral("/orvanes/{id}/files"));
             service.on("GET", QStringLiteral("/orvanes/{id}/files"), [this](const FakeRequest &) {
                 return service.ok(boost::json::object{{"items", 7}});
             });
         },
         true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.why);
        // Clears the toast of the case before, which would otherwise count for this one.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        k.fault();
        c->loadMore();
        // Waits only for the flag to clear, since the row count does not change on a failure.
        ASSERT_TRUE(waitUntil([&] { return !c->loadingMore(); }));
        EXPECT_EQ(c->loadMoreLabel(), QStringLiteral("加载更多"));
        EXPECT_EQ(c->count(), 30) << "the rows on screen stay";
        EXPECT_TRUE(c->hasMore());
        EXPECT_EQ(!toast().isEmpty(), k.toasted);
        // Losing the connection can leave the shared offline state set, so it is put back before
        // the next case.
        OfflineState::markOnline();
    }
    // Back to a working service: the same button loads the page.
    service.clearFaults();
    // The replaced handler must go before the normal routes are installed again. The retry then
    // brings the missing ten rows, 30 + 10 = 40.
    service.removeRoute("GET", QStringLiteral("/orvanes/{id}/files"));
    installSharedFileRoutes(service);
    c->loadMore();
    ASSERT_TRUE(waitUntil([&] { return c->count() == 40 && idle(*c); }));
}

TEST_F(OrvaneFilesControllerTest, PageOfTheOldFilterArrivingLateIsNotAppended)
{
    addFiles(35);
    // The two images are added last and so lead the list of 37 files, which still needs a second
    // page under "all".
    addFiles(2, QStringLiteral("img"), true);
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return c->count() == 30 && idle(*c); }));
    // Delays only the next request, the one sent by loadMore() below. The request of the new
    // filter is not held back and overtakes it.
    service.delayResponses(300, onRoute("GET", filesPath()), 1);
    c->loadMore();
    c->selectFilter(QStringLiteral("image"));
    // No cached page for the new filter: the rows go and the skeleton shows.
    EXPECT_EQ(c->count(), 0);
    EXPECT_TRUE(c->showSkeleton());
    ASSERT_TRUE(waitUntil([&] { return c->count() == 2 && idle(*c); }));
    runFor(500); // the delayed page of "all" has come and gone
    // A late page that was appended would show here as text files behind the two images.
    EXPECT_EQ(names(*c), (QStringList{"img0.png", "img1.png"}));
    // The dropped page must also clear its loading flag, or the button would stay in its loading
    // state.
    EXPECT_FALSE(c->loadingMore());

    // Back to "all": its cached first page shows at once, and is revalidated silently.
    c->selectFilter(QStringLiteral("all"));
    EXPECT_EQ(c->count(), 30);
    EXPECT_FALSE(c->showSkeleton());
    // Four requests in all: the first page, the delayed next page, the image filter and the silent
    // refresh of "all". The refresh covers the first page only, so 30 rows remain.
    ASSERT_TRUE(waitUntil([&] { return idle(*c) && service.requestsTo(filesPath(), "GET").size() == 4; }));
    EXPECT_EQ(c->count(), 30);
}

TEST_F(OrvaneFilesControllerTest, EmptyAndErrorStates)
{
    // A failed first load with nothing ever shown is the error state; reload recovers.
    service.serverError(500, onRoute("GET", filesPath()), 1);
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return idle(*c) && c->showError(); }));
    EXPECT_FALSE(c->errorText().isEmpty());
    // The error, empty and skeleton states exclude one another, so a failed load must not pass for
    // an empty list.
    EXPECT_FALSE(c->showEmpty());
    EXPECT_FALSE(c->showSkeleton());
    c->reload();
    // Nothing has been shown so far, so the reload goes back to the skeleton at once and the error
    // disappears before the answer comes.
    EXPECT_TRUE(c->showSkeleton());
    EXPECT_FALSE(c->showError());
    ASSERT_TRUE(waitUntil([&] { return idle(*c); }));
    EXPECT_FALSE(c->showError());
    EXPECT_TRUE(c->showEmpty());
    EXPECT_EQ(c->emptyText(), QStringLiteral("暂无共享文件"));
    EXPECT_FALSE(c->countShown());
    // The bot filter has an empty text of its own, while the image filter shares the general one.
    c->selectFilter(QStringLiteral("bot"));
    ASSERT_TRUE(waitUntil([&] { return idle(*c); }));
    EXPECT_EQ(c->emptyText(), QStringLiteral("暂无 Bot 产出文件"));
    c->selectFilter(QStringLiteral("image"));
    ASSERT_TRUE(waitUntil([&] { return idle(*c); }));
    EXPECT_EQ(c->emptyText(), QStringLiteral("暂无共享文件"));

    // Once a page was shown, a failed reload keeps what is there and shows no error state.
    addFiles(1, QStringLiteral("p"), true);
    // The image filter is still selected from above, which is why the added file is a PNG; a text
    // file would not appear.
    c->reload();
    ASSERT_TRUE(waitUntil([&] { return idle(*c) && c->count() == 1; }));
    service.serverError(500, onRoute("GET", filesPath()), 1);
    c->reload();
    ASSERT_TRUE(waitUntil([&] { return idle(*c) && service.lastRequest(filesPath(), "GET").has_value(); }));
    // Leaves time for the failing answer to be handled before the rows and the error state are
    // checked.
    runFor(50);
    EXPECT_EQ(c->count(), 1);
    EXPECT_FALSE(c->showError());
}

TEST_F(OrvaneFilesControllerTest, RemovalIsOfferedOnlyWhereAllowedAndDropsTheRowWithoutReload)
{
    FakeAccount &member = account("m@example.cn", "成员");
    // Joins the second account to the space as an ordinary member, so that it can see the files
    // but does not own those of the owner.
    service.store().space(space)->members.append(FakeMember{member.id, "MEMBER", "HUMAN", "成员", {}});
    addFiles(2);
    const FakeAttachment &theirs = attachments().add(space, "theirs.txt", "text/plain", "x", member.id);
    fakeSharedFiles(service).add(space, theirs.id, "MANUAL", member.id);
    // Signed in before the controller opens, so the list and the offered actions are those of the
    // member and not of the owner.
    signInAs(member);
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return c->count() == 3 && idle(*c); }));
    // Collects the action values offered for one row, in menu order, so the comparison also checks
    // their order.
    const auto labels = [&](int row) {
        QStringList out;
        for (const QVariant &a : c->actionsFor(c->items().at(row).id).actions)
            out << a.toMap().value("value").toString();
        return out;
    };
    // The member's file was added last and is row 0, followed by the owner's f0 and f1. Only the
    // member's own row offers deletion.
    EXPECT_EQ(labels(0), (QStringList{"open", "send", "delete"})); // their own
    EXPECT_EQ(labels(1), (QStringList{"open", "send"}));
    EXPECT_EQ(c->removalQuestion(c->items().at(0).id).title, QStringLiteral("移除「theirs.txt」？"));

    // Counted before the removal: an equal count afterwards proves that the row was dropped
    // locally and the list was not fetched again.
    const int gets = service.requestsTo(filesPath(), "GET").size();
    c->remove(c->items().at(0).id);
    ASSERT_TRUE(waitUntil([&] { return c->count() == 2; }));
    EXPECT_EQ(service.requestsTo(filesPath(), "GET").size(), gets);
    EXPECT_EQ(names(*c), (QStringList{"f0.txt", "f1.txt"}));
    EXPECT_TRUE(toast().isEmpty()) << "completions are not displayed";

    // The service refuses someone else's row: an error toast, the row stays.
    runUntil(c->removeTask(c->items().at(0).id));
    EXPECT_EQ(c->count(), 2);
    EXPECT_FALSE(toast().isEmpty());
}

TEST_F(OrvaneFilesControllerTest, OpeningAnImagePagesThroughTheImageRowsOnly)
{
    addFiles(1, QStringLiteral("doc"));
    addFiles(2, QStringLiteral("pic"), true);
    addFiles(1, QStringLiteral("readme"));
    // Newest first: readme0, pic0, pic1, doc0.
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return c->count() == 4 && idle(*c); }));
    ASSERT_EQ(names(*c), (QStringList{"readme0.txt", "pic0.png", "pic1.png", "doc0.txt"}));
    // The spies start after the list has loaded, so they record only what opening a row asks for.
    QSignalSpy viewer(c, &OrvaneFilesController::viewerRequested);
    QSignalSpy external(c, &OrvaneFilesController::openRequested);

    // Row 2 is pic1. The viewer gets the space, the two image rows in list order, and the start
    // index 1, which counts among the images and not among all rows.
    c->open(c->items().at(2).id);
    ASSERT_EQ(viewer.size(), 1);
    EXPECT_EQ(viewer.at(0).at(0).toString(), space);
    const QList<attachments::AttachmentValue> images = viewer.at(0).at(1).value<attachments::AttachmentList>().items();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images.at(0).fileName(), QStringLiteral("pic0.png"));
    EXPECT_EQ(images.at(1).fileName(), QStringLiteral("pic1.png"));
    EXPECT_EQ(viewer.at(0).at(2).toInt(), 1);

    // A text file goes out through openRequested, and the viewer count stays at one.
    c->open(c->items().at(3).id);
    ASSERT_EQ(external.size(), 1);
    EXPECT_EQ(external.at(0).at(1).value<attachments::AttachmentValue>().fileName(), QStringLiteral("doc0.txt"));
    EXPECT_EQ(viewer.size(), 1);
}

TEST_F(OrvaneFilesControllerTest, UploadRegistersEachPickedFileAndStopsAtTheFirstFailure)
{
    // The picker's handler captures this list by reference, so each new assignment decides what
    // the next pick returns.
    QVariantList batch;
    media.on(QStringLiteral("capabilities"), [](const QVariantMap &) { return QVariantMap{{"files", true}}; });
    media.on(QStringLiteral("pickFiles"), [&](const QVariantMap &) { return batch; });
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return idle(*c); }));

    batch = {picked("a.txt", "alpha"), picked("b.txt", "beta")};
    runUntil(c->uploadTask());
    EXPECT_FALSE(c->uploading());
    // The files are uploaded in the order picked, and the newest is listed first, so b stands
    // above a.
    EXPECT_EQ(names(*c), (QStringList{"b.txt", "a.txt"}));
    // The picker is asked for at most five files at a time.
    for (const auto &call : media.calls()) {
        if (call.method == QLatin1String("pickFiles")) {
            EXPECT_EQ(call.args.value("limit").toInt(), 5);
        }
    }
    EXPECT_TRUE(toast().isEmpty()) << "completions are not displayed";

    // The second file is empty: it stops the batch, the first one stays and the list follows.
    batch = {picked("c.txt", "gamma"), picked("empty.txt", ""), picked("d.txt", "delta")};
    runUntil(c->uploadTask());
    EXPECT_FALSE(c->uploading());
    EXPECT_EQ(toast(), QStringLiteral("文件是空的，无法上传。"));
    // Only c was added to the two rows from before, making three. The file after the empty one was
    // not tried, although it was valid.
    ASSERT_TRUE(waitUntil([&] { return idle(*c) && c->count() == 3; }));
    EXPECT_EQ(names(*c), (QStringList{"c.txt", "b.txt", "a.txt"}));

    // Nothing picked: nothing happens.
    batch = {};
    // An empty pick must end without registering anything, so the number of POST requests stays
    // the same, and the uploading flag is clear again.
    const int posts = service.requestsTo(filesPath(), "POST").size();
    runUntil(c->uploadTask());
    EXPECT_EQ(service.requestsTo(filesPath(), "POST").size(), posts);
    EXPECT_FALSE(c->uploading());
}

TEST_F(OrvaneFilesControllerTest, UploadWithoutAnyPickerSaysSo)
{
    OrvaneFilesController *c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return idle(*c); }));
    runUntil(c->uploadTask()); // no capabilities handler: no picker at all
    // UNSUPPORTED is a code of the shared error table: its text, with the code in the detail line.
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_FALSE(toast().isEmpty());
    EXPECT_TRUE(OrvaneToast::overlayToast()->detail.value_or(QString()).contains(QStringLiteral("UNSUPPORTED")));
    // Some call must have reached the channel, or the loop below would pass without checking
    // anything.
    EXPECT_FALSE(media.calls().isEmpty());
    for (const auto &call : media.calls())
        EXPECT_NE(call.method, QStringLiteral("pickFiles")) << "no picker is asked for";
    EXPECT_FALSE(c->uploading());
}

} // namespace
} // namespace orvane::test
