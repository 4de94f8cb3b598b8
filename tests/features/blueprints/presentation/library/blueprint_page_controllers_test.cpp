// The library, favourites and detail page controllers against the fake
// service: copies keep their flow, failures and refusals reach the error
// toast, one publish at a time, and the pages follow the service's answers.
#include "core/actions/action_state.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/detail/blueprint_detail_page_controller.h"
#include "features/blueprints/application/favourites/blueprint_favorites_controller.h"
#include "features/blueprints/application/library/blueprint_library_controller.h"
#include "features/blueprints/application/library/blueprint_pages_registration.h"
#include "features/character_cards/api/character_card_library_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/reminders/api/reminders_face.h"
#include "features/tasks/application/task_state_fixture.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/test_auth_controller.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::blueprints;

// Starts each test with one stored blueprint of four items, created through the repository. That
// create is itself a POST to the space's blueprints route, so request counts in the tests begin at
// one, not zero.
class BlueprintPagesTest : public TaskStateTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because container, api and spaceId, all used below, are
        // inherited from it.
        TaskStateTest::SetUp();
        // The toast is reached through static functions, so its state outlives a test. Without
        // this reset a message left by an earlier test could satisfy errorToast().
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        // As at start-up: failures of actions reach the error toast.
        ActionFeedback::setErrorSink([](const std::exception_ptr &error) { OrvaneToast::error(error); });
        registerOrvaneProviders(container.registry());
        registerBlueprintProviders(container.registry());
        registerBlueprintPageProviders(container.registry());
        repo = std::make_shared<BlueprintRepository>(api);
        // A sequential flow: b after a, c after b.
        CreateBlueprintRequest r{QStringLiteral("例行检查"), QStringLiteral("每周"), {}, std::nullopt};
        // Dependencies name the keys of other items in the same request. The final confirmation f
        // lists none, and the copy tests expect exactly this shape back.
        r.items = {draft("a", ItemKind::action, "检查", {}), draft("b", ItemKind::action, "清理", {"a"}),
                   draft("c", ItemKind::action, "记录", {"b"}), draft("f", ItemKind::finalConfirmation, "确认", {})};
        blueprintId = runUntil(repo->create(spaceId, r)).id;
    }
    void TearDown() override
    {
        // The model testers watch row models that belong to the opened controllers, so they are
        // destroyed before the base tear-down begins.
        testers.clear();
        // The sink is shared by the whole process; an empty one keeps later tests from reporting
        // into this fixture's toast.
        ActionFeedback::setErrorSink({});
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        TaskStateTest::TearDown();
    }
    // Builds an item with a text but no title. The key is read as Latin-1 and the text as UTF-8,
    // since the texts are Chinese.
    static BlueprintItemDraft draft(const char *key, ItemKind kind, const char *text, QStringList deps)
    {
        return {kind, {std::nullopt, QString::fromUtf8(text), {}}, QString::fromLatin1(key), deps};
    }
    // Stores a watch before taking the notifier, so the page keeps a listener for the rest of the
    // test, as it would on screen. C occurs only in the return type and cannot be deduced, so
    // callers must name it. The returned pointer is not owned by the caller.
    template <typename C> C *open(const auto &family, const QString &key)
    {
        watches.push_back(container.watch(family(key)));
        C *c = container.notifier(family(key));
        return c;
    }
    // Opens the library page and attaches a tester to its rows. In Fatal mode a model that emits
    // inconsistent insert, remove or reset signals aborts the run, so each test using this helper
    // also checks the list model's behaviour.
    BlueprintLibraryController *library(const QString &space)
    {
        auto *c = open<BlueprintLibraryController>(blueprintLibraryProvider, space);
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            c->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        return c;
    }
    // Gives the message of the toast on show, whatever its tone, or nullopt when there is none. A
    // test that expects a second error must dismiss the first, or the old message passes for the
    // new one.
    static std::optional<QString> errorToast()
    {
        const auto &t = OrvaneToast::overlayToast();
        return t ? std::optional<QString>(t->message) : std::nullopt;
    }
    // Takes the last entry of the fake's list as the newest one, so call it straight after the
    // create under test. Gives nullptr for an empty store.
    const FakeBlueprint *newest()
    {
        const auto &all = service.store().blueprints();
        return all.isEmpty() ? nullptr : &all.last();
    }

    // Signed in as the owner, with the reminders' summary served (and counted).
    void serveReminderSummary()
    {
        // The handler reads overdue when it answers, not when it is registered. A test can
        // therefore change the field and invalidate the summary provider to be served other
        // numbers.
        service.on("GET", QStringLiteral("/reminders/summary"), [this](const FakeRequest &r) {
            service.requireUser(r);
            ++summaries;
            return service.ok(boost::json::object{{"todayCount", 3},
                                                  {"overdueCount", overdue},
                                                  {"scheduledCount", 4},
                                                  {"flaggedCount", 0},
                                                  {"allPendingCount", 7},
                                                  {"completedCount", 0},
                                                  {"lists", boost::json::array{}}});
        });
        // The session reuses the fixture's token and the owner's id, so the auth state and the
        // requests speak for the same user. Call this before opening a controller, so that the
        // override is in place when the auth provider is first read.
        AuthSession signedIn;
        signedIn.accessToken = session->token;
        signedIn.user.id = owner->id;
        TestAuthController::initial = signedIn;
        container.override(authControllerProvider, [] { return std::make_unique<TestAuthController>(); });
        reminders::registerReminderProviders(container.registry());
    }

    std::shared_ptr<BlueprintRepository> repo;
    QString blueprintId;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    // Summary answers served so far; tests compare it to tell a new fetch from a cached value.
    int summaries = 0;
    int overdue = 0;
};

TEST_F(BlueprintPagesTest, LibraryCopyKeepsKeysAndDependenciesAndTheSourceStays)
{
    auto *c = library(spaceId);
    // Loading is asynchronous, so nothing about the rows is checked before the mode reports a
    // list.
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintLibraryController::Mode::list; }));
    EXPECT_EQ(c->count(), 1);
    QSignalSpy copied(c, &BlueprintLibraryController::copied);
    c->saveAsCopy(blueprintId);
    // Checked with no turn of the event loop since the call. The second call below falls into that
    // same window and must not send another POST.
    EXPECT_TRUE(c->copying()->busy());
    c->saveAsCopy(blueprintId);
    ASSERT_TRUE(waitUntil([&] { return !c->copying()->busy(); }));
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{id}/blueprints"), "POST"), 2)
        << "the fixture's create and one copy";
    ASSERT_EQ(copied.count(), 1);
    const FakeBlueprint *copy = newest();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id, copied.at(0).at(0).toString());
    EXPECT_EQ(copy->title, QStringLiteral("例行检查（副本）"));
    QStringList keys;
    QList<QStringList> deps;
    for (const FakeBlueprintItem &i : copy->items) {
        keys << i.key;
        deps << i.dependsOn;
    }
    // The dependencies are stored as keys, so a copy with fresh keys would leave b and c waiting
    // for items that do not exist.
    EXPECT_EQ(keys, (QStringList{"a", "b", "c", "f"}));
    EXPECT_EQ(deps, (QList<QStringList>{{}, {"a"}, {"b"}, {}}));
    const auto post = service.lastRequest(QStringLiteral("/orvanes/{id}/blueprints"), "POST");
    ASSERT_TRUE(post);
    // The body is searched as raw text, which relies on compact JSON with no space after the
    // colon.
    EXPECT_NE(post->body.indexOf(("\"copyFromBlueprintId\":\"" + blueprintId + "\"").toUtf8()), -1);
    EXPECT_EQ(service.store().blueprint(blueprintId)->version, 1) << "the source is unchanged";
    // The fake gained the copy on its own side; the count can go from 1 to 2 here only once the
    // controller has read the list anew.
    EXPECT_TRUE(waitUntil([&] { return c->count() == 2; })) << "the list was fetched again";
    EXPECT_FALSE(errorToast());
}

TEST_F(BlueprintPagesTest, FailuresReachTheErrorToastAndClearTheFlags)
{
    auto *c = library(spaceId);
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintLibraryController::Mode::list; }));

    // The last argument limits the failure to one request, so later calls on the same route are
    // answered normally.
    service.serverError(500, onRoute("POST", "/orvanes/{id}/blueprints"), 1);
    c->saveAsCopy(blueprintId);
    ASSERT_TRUE(waitUntil([&] { return !c->copying()->busy(); }));
    EXPECT_TRUE(errorToast()) << "a failed copy is shown";
    EXPECT_EQ(c->count(), 1);

    // Clears the copy's error, which would otherwise satisfy the next toast check before the
    // publish has failed.
    OrvaneToast::dismiss();
    QSignalSpy used(c, &BlueprintLibraryController::useBlueprintRequested);
    service.serverError(404, onRoute("GET", "/blueprints/{id}"), 1);
    // Publishing fetches the blueprint first and asks for the publish page only after that
    // succeeds, so a 404 on the fetch must end with the flag down and no signal.
    c->publish(blueprintId);
    ASSERT_TRUE(waitUntil([&] { return !c->publishing()->busy(); }));
    EXPECT_TRUE(errorToast());
    EXPECT_EQ(used.count(), 0) << "a failed fetch opens nothing";

    OrvaneToast::dismiss();
    service.serverError(500, onRoute("GET", "/orvanes/{id}/blueprints"), 1);
    c->refresh();
    // The toast is the sign that the refresh has ended. The mode is read after it, so a late
    // switch to an error state would be seen.
    ASSERT_TRUE(waitUntil([&] { return errorToast().has_value(); }));
    EXPECT_EQ(c->mode(), BlueprintLibraryController::Mode::list) << "the rows stay after a failed refresh";
}

TEST_F(BlueprintPagesTest, OnePublishAtATime)
{
    auto *c = library(spaceId);
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintLibraryController::Mode::list; }));
    QSignalSpy used(c, &BlueprintLibraryController::useBlueprintRequested);
    // Both calls are made before the event loop runs, so the second arrives while the first fetch
    // is still open.
    c->publish(blueprintId);
    c->publish(blueprintId);
    ASSERT_TRUE(waitUntil([&] { return used.count() == 1; }));
    // The wait above ends at the first signal; this extra run gives a wrongly accepted second
    // publish time to show itself.
    runFor(50);
    EXPECT_EQ(used.count(), 1);
    // The signal carries the space first and the blueprint second.
    EXPECT_EQ(used.at(0).at(0).toString(), spaceId);
    EXPECT_EQ(used.at(0).at(1).toString(), blueprintId);
    EXPECT_FALSE(c->publishing()->busy());
}

TEST_F(BlueprintPagesTest, WithoutASpaceTheListIsEmptyAndOnlyTheDeckCountersRefetch)
{
    serveReminderSummary();
    // An empty key stands for no chosen space.
    auto *c = library(QString());
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintLibraryController::Mode::none; }));
    EXPECT_EQ(c->count(), 0);
    EXPECT_FALSE(c->canCreate());
    // Taken as a baseline, because the check at the end asks that refresh adds nothing to it, not
    // that the count is zero.
    const int lists = service.requestCount(QStringLiteral("/orvanes/{id}/blueprints"), "GET");
    ASSERT_TRUE(
        waitUntil([&] { return service.requestCount(QStringLiteral("/users/me/blueprint-favorites"), "GET") >= 1; }));
    // Both first fetches must be over before the baseline is taken, or a late first answer would
    // look like the refetch that refresh should cause.
    ASSERT_TRUE(waitUntil([&] { return summaries == 1; }));
    const int favorites = service.requestCount(QStringLiteral("/users/me/blueprint-favorites"), "GET");
    c->refresh();
    ASSERT_TRUE(waitUntil(
        [&] { return service.requestCount(QStringLiteral("/users/me/blueprint-favorites"), "GET") > favorites; }));
    EXPECT_TRUE(waitUntil([&] { return summaries == 2; })) << "the reminders' summary is fetched again";
    // Compared last, after both counters have been fetched again, so a list request sent by the
    // same refresh would already be counted.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{id}/blueprints"), "GET"), lists);
}

TEST_F(BlueprintPagesTest, CreatingFollowsThePermissionAndTheDeckCountsFavourites)
{
    auto *c = library(spaceId);
    // The permission comes with the space's detail, so it turns true only after that has loaded.
    ASSERT_TRUE(waitUntil([&] { return c->canCreate(); })) << "owners may create blueprints";
    QSignalSpy create(c, &BlueprintLibraryController::createBlueprintRequested);
    c->openCreate();
    EXPECT_EQ(create.count(), 1);

    // Copies the tile on each call, so each check reads the deck as it is now. The key must exist,
    // since the result of find is dereferenced unchecked.
    const auto tile = [&](const QString &key) { return *c->toolTiles().find(key); };
    // A count of -1 means the tile shows no number; with no favourites it is not shown as 0.
    EXPECT_EQ(tile("blueprint-favorites").count, -1);
    c->toggleFavorite(blueprintId);
    // The deck's count and the card's star follow two answers, in either order.
    ASSERT_TRUE(waitUntil([&] { return tile("blueprint-favorites").count == 1; }));
    EXPECT_TRUE(waitUntil([&] { return c->cardRows().find(blueprintId)->favorite; }));

    // A member of a space whose members may not publish gets no create button.
    service.store().space(spaceId)->membersCanPublish = false;
    // Later requests speak for the member, but the permission already loaded stays until the
    // detail is invalidated and fetched again.
    session->token = service.accounts().issueTokens(member->id).accessToken;
    container.invalidate(orvaneDetailProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return !c->canCreate(); }));
}

// The deck's persona-card tile counts the user's own cards (not the
// templates) and follows the library when a page reloads it.
TEST_F(BlueprintPagesTest, TheDeckCountsTheUsersOwnCards)
{
    // Four entries are stored and only two may count: the template belongs to no user and m1
    // belongs to another member.
    FakeCharacterCards &cards = fakeCharacterCards(service);
    cards.addTemplate(QStringLiteral("t1"), QStringLiteral("账房"));
    cards.addCard(owner->id, QStringLiteral("c1"), QStringLiteral("夜巡"));
    cards.addCard(owner->id, QStringLiteral("c2"), QStringLiteral("领航"));
    cards.addCard(member->id, QStringLiteral("m1"), QStringLiteral("旁人的卡"));
    auto *c = library(spaceId);
    const auto tile = [&] {
        const ToolTile *t = c->toolTiles().find(QStringLiteral("blueprint-character-cards"));
        // -2 marks a missing tile, which keeps it apart from -1, a tile without a number.
        return t ? t->count : -2;
    };
    ASSERT_TRUE(waitUntil([&] { return tile() == 2; }));

    // Written straight into the fake, so nothing tells the deck about it. The count moves from 2
    // to 3 only through the reload of the shared card library.
    cards.addCard(owner->id, QStringLiteral("c3"), QStringLiteral("书记"));
    runUntil(container.notifier(charactercards::characterCardLibraryProvider)->reload());
    EXPECT_TRUE(waitUntil([&] { return tile() == 3; }));
}

// The deck's 提醒事项 tile counts from the reminders' summary, all zero once signed out.
TEST_F(BlueprintPagesTest, TheDeckCountsRemindersFromTheSummary)
{
    serveReminderSummary();
    auto *c = library(spaceId);
    const auto tile = [&] {
        const ToolTile *t = c->toolTiles().find(QStringLiteral("blueprint-reminders"));
        return t ? *t : ToolTile{};
    };
    // The summary has 3 due today and nothing overdue, so today's number makes the tag.
    ASSERT_TRUE(waitUntil([&] { return tile().tag == QStringLiteral("今日 3"); }));
    EXPECT_EQ(tile().tone, ToolTone::accent);

    // Today's 3 is still served, so the new tag shows that overdue reminders come first.
    overdue = 2;
    container.invalidate(reminders::reminderSummaryProvider);
    ASSERT_TRUE(waitUntil([&] { return tile().tag == QStringLiteral("逾期 2"); }));
    EXPECT_EQ(tile().tone, ToolTone::danger);

    static_cast<TestAuthController *>(container.notifier(authControllerProvider))->publish(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return tile().tag.isEmpty(); }));
    EXPECT_EQ(tile().count, -1);
    // One fetch at opening and one after the invalidation; signing out empties the tile without
    // asking the service again.
    EXPECT_EQ(summaries, 2);
}

// The deck's 相册标注 tile follows the photo export queue live.
TEST_F(BlueprintPagesTest, TheDeckShowsThePhotoQueue)
{
    auto *c = library(spaceId);
    const auto tile = [&] { return *c->toolTiles().find(QStringLiteral("blueprint-photo-annotate")); };
    // The tile helper dereferences what find returns, so the deck must have rows before its first
    // use.
    ASSERT_TRUE(waitUntil([&] { return !c->toolTiles().rows().empty(); }));
    EXPECT_EQ(tile().tag, QString());

    auto *queue = container.notifier(photoannotate::photoAnnotateControllerProvider);
    // The queue loads its stored state asynchronously; the export is added only after that, so
    // loading cannot interfere with the counts checked below.
    ASSERT_TRUE(waitUntil([&] { return queue->loaded(); }));
    imagepainter::AnnotationVectorSnapshot edits;
    edits.originalWidth = 20;
    edits.originalHeight = 20;
    edits.items = {{imagepainter::PaintMode::Arrow, {QPointF(1, 1), QPointF(9, 9)}, 0xFFE0434F, 3, {}}};
    // A photo whose file is gone: its save fails.
    queue->enqueueExport(photoannotate::PhotoAnnotateItem::forFile(QStringLiteral("/nowhere/a.jpg"), "a.jpg"), edits);
    // Read without waiting: the deck must follow the queue within the same call.
    EXPECT_EQ(tile().tag, QStringLiteral("保存中 1"));
    EXPECT_EQ(tile().tagTone, ToolTone::accent);
    ASSERT_TRUE(waitUntil([&] { return tile().tag == QStringLiteral("重试 1"); }));
    EXPECT_EQ(tile().tone, ToolTone::danger);
    EXPECT_EQ(tile().tagTone, ToolTone::danger);
    // Retrying puts the failed photo back among the pending ones at once, so the tag returns from
    // retry to saving before the loop runs.
    queue->retryFailed();
    EXPECT_EQ(tile().tag, QStringLiteral("保存中 1"));
    // Lets the retried save finish, so no job is still running when the fixture is torn down.
    ASSERT_TRUE(waitUntil([&] { return queue->pendingCount() == 0; }));
}

TEST_F(BlueprintPagesTest, FavouritesPublishInTheChosenSpaceAndUnfavouriteTheLastRow)
{
    // Made a favourite before the page opens, so the first load already holds the row.
    runUntil(repo->favorite(blueprintId));
    // The page has no space of its own here, so the space to publish in must be found from the
    // favourite itself.
    auto *c = open<BlueprintFavoritesController>(blueprintFavoritesPageProvider, QString());
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintFavoritesController::Mode::list; }));
    // The favourite's space is looked up among the user's spaces, so that list must have arrived
    // before publish is called.
    ASSERT_TRUE(waitUntil([&] {
        const auto list = container.read(orvaneListProvider);
        return list.hasValue();
    }));
    QSignalSpy used(c, &BlueprintFavoritesController::useBlueprintRequested);
    QSignalSpy opened(c, &BlueprintFavoritesController::openDetailRequested);
    c->publish(blueprintId);
    // Sent while the first publish is still under way, and must not lead to a second signal.
    c->publish(blueprintId);
    ASSERT_TRUE(waitUntil([&] { return used.count() == 1 && !c->publishing()->busy(); }));
    EXPECT_EQ(used.at(0).at(0).toString(), spaceId) << "the blueprint's own space, from the user's list";
    c->openDetail(blueprintId);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), spaceId);

    c->toggleFavorite(blueprintId);
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintFavoritesController::Mode::empty; }));
    EXPECT_FALSE(errorToast()) << "a completion is not an error";

    // An unknown id on a page without a space leaves no space to publish in. The refusal is
    // immediate, so the toast is checked without waiting.
    c->publish(QStringLiteral("missing"));
    EXPECT_EQ(errorToast(), std::optional<QString>(QStringLiteral("请先加入或创建一个岚驿，再用这个蓝图发布任务")))
        << "the refusal is shown in the error tone";
}

TEST_F(BlueprintPagesTest, DetailShowsSectionsCopiesInPlaceAndDeletes)
{
    auto *c =
        open<BlueprintDetailPageController>(blueprintDetailPageProvider, blueprintDetailKey(spaceId, blueprintId));
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintDetailPageController::Mode::data; }));
    EXPECT_EQ(c->versionLabel(), QStringLiteral("第 1 版"));
    EXPECT_EQ(c->sizeLabel(), QStringLiteral("4 个条目"));
    EXPECT_EQ(c->warning(), QString()) << "the author may edit";
    // Row 1 holds the actions, between the preconditions in row 0 and the final confirmations in
    // row 2.
    const QModelIndex actions = c->sections()->index(1, 0);
    // The role number is looked up by its name, so the test depends on the name that views bind to
    // and not on the enum's order.
    EXPECT_EQ(actions.data(c->sections()->roleNames().key("subtitle")).toString(),
              QStringLiteral("3 个条目 · 依次进行"));

    QSignalSpy copied(c, &BlueprintDetailPageController::copied);
    c->saveAsCopy();
    c->saveAsCopy();
    ASSERT_TRUE(waitUntil([&] { return copied.count() == 1 && !c->savingCopy()->busy(); }));
    // The fixture's create and one copy; the second call was dropped while the first was busy.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{id}/blueprints"), "POST"), 2);
    // Item 2 is c, whose link to b must survive the copy.
    EXPECT_EQ(newest()->items[2].dependsOn, QStringList{"b"});

    QSignalSpy deleted(c, &BlueprintDetailPageController::deleted);
    // Only the first delete fails. The second call then shows that a failure leaves the page able
    // to try again.
    service.serverError(500, onRoute("DELETE", "/blueprints/{id}"), 1);
    c->deleteBlueprint();
    ASSERT_TRUE(waitUntil([&] { return errorToast().has_value(); }));
    EXPECT_EQ(deleted.count(), 0) << "the page stays";
    c->deleteBlueprint();
    ASSERT_TRUE(waitUntil([&] { return deleted.count() == 1; }));
    EXPECT_FALSE(service.store().blueprint(blueprintId));
}

TEST_F(BlueprintPagesTest, DetailOfABlueprintTheUserMayNotEdit)
{
    // Switched before the page opens, so the blueprint is loaded with the member's rights from the
    // start.
    session->token = service.accounts().issueTokens(member->id).accessToken;
    auto *c =
        open<BlueprintDetailPageController>(blueprintDetailPageProvider, blueprintDetailKey(spaceId, blueprintId));
    ASSERT_TRUE(waitUntil([&] { return c->mode() == BlueprintDetailPageController::Mode::data; }));
    EXPECT_FALSE(c->canEdit());
    EXPECT_FALSE(c->canDelete());
    EXPECT_EQ(c->warning(), QStringLiteral("仅作者可编辑，当前可收藏、另存或发布任务。"));
    QSignalSpy edit(c, &BlueprintDetailPageController::editBlueprintRequested);
    // The permission is checked inside the call as well, so a caller that ignores canEdit still
    // opens no editor.
    c->edit();
    EXPECT_EQ(edit.count(), 0);
}

} // namespace
} // namespace orvane::test
