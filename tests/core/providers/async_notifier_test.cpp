// Controllers: asynchronous loading, reloading, failures, late answers,
// overrides and the per-user rebuild.
#include "core/providers/provider.h"

#include "deferred.h"

#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>

namespace orvane::async_notifier_test {

using test::Deferred;
using test::settle;

// Every load a controller below starts, for the test to answer.
std::deque<Deferred<int>> g_loads;
// Counter and PerUserList add one in their constructors and take one off in their destructors, so
// the value is the number of those controllers still alive. Tests read it to see that a replaced
// or disposed controller was really destroyed.
int g_instances = 0;

// These globals outlive a single test, so a test that indexes g_loads or compares g_instances has
// to call this first. After it, g_loads[0] is the first load the test itself starts. Zeroing
// g_instances assumes that no controller from an earlier test is left, since a later destructor
// would push the count below zero.
void reset()
{
    g_loads.clear();
    g_instances = 0;
}

template <typename... Key> class Counter : public AsyncNotifier<int, Key...> {
public:
    Counter() { ++g_instances; }
    ~Counter() override { --g_instances; }

    // The copy goes into g_loads before the await, so the test can find the load as soon as the
    // build has suspended. Both copies share one state, and resolve() resumes this coroutine
    // inside its own call. That is why tests can read the new value right after resolve(), without
    // settle().
    QCoro::Task<int> build(Ref, Key...) override
    {
        Deferred<int> answer;
        g_loads.push_back(answer);
        const int value = co_await answer;
        co_return value *m_scale; // uses a member after the suspension
    }

    // Needs a state that holds a value, so tests call it after the first load was resolved. The
    // explicit this-> is required because the base class depends on the template parameters.
    void add(int n) { this->setData(this->state().value() + n); }

private:
    // At 1 it leaves an answer unchanged, so resolve(5) publishes 5. Reading it after the
    // suspension means the resumed build needs its controller to be alive still.
    int m_scale = 1;
};
using CounterController = Counter<>;

const AsyncNotifierProvider<CounterController> counterProvider{"test.async.counter"};
// With AutoDispose::Yes a member goes away once nothing subscribes to it, in the container's next
// batched turn rather than at once.
const AsyncNotifierFamily<Counter<QString>, QString> counterFamily{"test.async.counterFamily", AutoDispose::Yes};

TEST(AsyncNotifier, LoadsThenPublishesDataToWatchersAndQml)
{
    reset();
    ProviderContainer container;
    QList<AsyncValue<int>> seen;
    // The callback is not run for the state that exists when listening starts: seen holds one
    // entry after the first answer, and that entry is the data, not the initial loading state.
    auto sub = container.listen(counterProvider, [&seen](const AsyncValue<int> &v) { seen << v; });
    CounterController *controller = container.notifier(counterProvider);
    // The build has already started when this spy connects, so the initial loading state is not
    // part of its count.
    QSignalSpy changed(controller, &NotifierObject::changed);

    EXPECT_TRUE(sub.read().isLoading());
    EXPECT_FALSE(sub.read().hasValue());
    EXPECT_TRUE(controller->property("loading").toBool());

    // Guards the front() below, which is undefined on an empty deque.
    ASSERT_EQ(g_loads.size(), 1u);
    g_loads.front().resolve(5);
    EXPECT_EQ(sub.read().value(), 5);
    EXPECT_FALSE(controller->property("loading").toBool());
    EXPECT_TRUE(controller->property("hasValue").toBool());
    EXPECT_EQ(controller->property("error").toString(), "");
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front().value(), 5);

    // Takes the 5 just published and sets 7 without starting a load, which makes the second
    // changed signal.
    controller->add(2);
    EXPECT_EQ(sub.read().value(), 7);
    EXPECT_EQ(changed.count(), 2);
}

TEST(AsyncNotifier, ReloadKeepsPreviousDataAndAFailureKeepsItToo)
{
    reset();
    ProviderContainer container;
    auto sub = container.watch(counterProvider);
    g_loads.front().resolve(5);

    container.invalidate(counterProvider);
    // invalidate() leaves the rebuild to a batched turn of the event loop. The second entry of
    // g_loads exists only after that turn has run.
    settle();
    ASSERT_EQ(g_loads.size(), 2u);
    EXPECT_TRUE(sub.read().isLoading());
    EXPECT_EQ(sub.read().value(), 5) << "reloading shows the last data";

    // The exception is rethrown from the co_await in build(), leaves the coroutine, and its what()
    // text ends up in the error property.
    g_loads[1].reject(std::runtime_error("网络不可用"));
    EXPECT_FALSE(sub.read().isLoading());
    EXPECT_TRUE(sub.read().hasError());
    EXPECT_EQ(sub.read().value(), 5) << "a failure keeps the last data";
    EXPECT_EQ(container.notifier(counterProvider)->property("error").toString(), "网络不可用");

    container.invalidate(counterProvider);
    settle();
    EXPECT_TRUE(sub.read().isLoading());
    EXPECT_FALSE(sub.read().hasError()) << "a new load clears the old failure";
    g_loads[2].resolve(8);
    EXPECT_EQ(sub.read(), AsyncValue<int>::data(8));
}

// Follows one controller through load, edit, failed reload and good reload, and compares running
// totals. Loading flips at both ends of a load, but the first start came before the spies, so five
// flips make up three loads. The value stays present from the first answer on, so hasValue stops
// at 1.
TEST(AsyncNotifier, LoadingHasValueAndErrorEachSignalOnlyWhenTheyChange)
{
    reset();
    ProviderContainer container;
    auto sub = container.watch(counterProvider);
    CounterController *controller = container.notifier(counterProvider);
    QSignalSpy loading(controller, &AsyncNotifierObject::loadingChanged);
    QSignalSpy hasValue(controller, &AsyncNotifierObject::hasValueChanged);
    QSignalSpy error(controller, &AsyncNotifierObject::errorChanged);
    QSignalSpy changed(controller, &NotifierObject::changed);
    // Captures the spies by reference, so each call gives the totals up to that moment, in the
    // order loading, hasValue, error.
    const auto counts = [&] { return QList<int>{int(loading.count()), int(hasValue.count()), int(error.count())}; };

    // Each step: what it does, then how often loading, hasValue and error signalled in all.
    g_loads.front().resolve(5);
    EXPECT_EQ(counts(), (QList<int>{1, 1, 0})) << "first answer";
    controller->add(1);
    EXPECT_EQ(counts(), (QList<int>{1, 1, 0})) << "new data alone";
    EXPECT_EQ(changed.count(), 2) << "changed still follows every new state";

    container.invalidate(counterProvider); // a reload in place
    settle();
    // The spies are tied to this one object. Were the controller replaced by the reload, they
    // would stay silent and the totals below would prove nothing.
    ASSERT_EQ(container.notifier(counterProvider), controller);
    EXPECT_EQ(counts(), (QList<int>{2, 1, 0})) << "reload";
    g_loads[1].reject(std::runtime_error("网络不可用"));
    EXPECT_EQ(counts(), (QList<int>{3, 1, 1})) << "failed reload keeps the data";

    container.invalidate(counterProvider);
    settle();
    EXPECT_EQ(counts(), (QList<int>{4, 1, 2})) << "a new load clears the failure";
    g_loads[2].resolve(8);
    EXPECT_EQ(counts(), (QList<int>{5, 1, 2})) << "second answer";
}

// The three loads play three parts: g_loads[0] belongs to a disposed member, g_loads[1] to a build
// replaced by a reload, and g_loads[2] to the current build. Only the last may reach the watchers.
TEST(AsyncNotifier, LateAnswerOfADisposedOrReplacedBuildChangesNothing)
{
    reset();
    ProviderContainer container;
    {
        // The inner scope ends the sole subscription, which is what makes this auto-disposed
        // member eligible for removal.
        auto sub = container.watch(counterFamily("a"));
    }
    settle();
    EXPECT_EQ(g_instances, 1) << "the running build holds its instance, detached";
    g_loads[0].resolve(1); // arrives after the member was disposed
    EXPECT_EQ(g_instances, 0) << "and lets it go when it ends";

    auto sub = container.watch(counterFamily("a"));
    int calls = 0;
    auto counting = container.listen(counterFamily("a"), [&calls](const AsyncValue<int> &) { ++calls; });
    EXPECT_TRUE(sub.read().isLoading()) << "a fresh member starts from nothing";

    container.invalidate(counterFamily("a"));
    settle();
    // The reload may notify listeners by itself, so the count is taken after it. What follows then
    // measures the late answer alone.
    const int callsAfterReload = calls;
    g_loads[1].resolve(111); // the replaced build answers late
    EXPECT_EQ(calls, callsAfterReload);
    EXPECT_TRUE(sub.read().isLoading());
    g_loads[2].resolve(2);
    EXPECT_EQ(sub.read().value(), 2);
}

// Fails in one of two ways, chosen by the test through g_loads: with an empty deque it throws at
// once, otherwise it waits for the front entry first. Unlike Counter it does not add a load, so
// the test has to put one there before the build starts.
class FailingController : public AsyncNotifier<QString> {
public:
    QCoro::Task<QString> build(Ref) override
    {
        // A throw here happens inside the coroutine body, so it is kept in the returned task and
        // does not escape from the call to build().
        if (g_loads.empty())
            throw std::runtime_error("before any suspension");
        Deferred<int> answer = g_loads.front();
        co_await answer;
        throw std::runtime_error("after a suspension");
    }
};
const AsyncNotifierProvider<FailingController> failingProvider{"test.async.failing"};

TEST(AsyncNotifier, BuildFailuresBecomeTheErrorState)
{
    reset();
    {
        // This container is separate from the one below because each keeps its own provider
        // states. The second one therefore builds again and takes the other branch.
        ProviderContainer container;
        const auto value = container.read(failingProvider);
        EXPECT_TRUE(value.hasError());
        EXPECT_EQ(value.errorMessage(), "before any suspension");
    }
    // Has to come before watch(), which starts the build that looks at g_loads.
    g_loads.emplace_back();
    ProviderContainer container;
    auto sub = container.watch(failingProvider);
    g_loads.front().resolve(0);
    EXPECT_EQ(sub.read().errorMessage(), "after a suspension");
    // With a failure and no earlier data, value() throws. After the failed reload in the test
    // above it still returned 5, because that state had data to give.
    EXPECT_THROW(sub.read().value(), std::runtime_error);
}

// ---- future providers ----

const FutureProvider<int> answerProvider{"test.async.answer", [](Ref) -> QCoro::Task<int> {
                                             Deferred<int> answer;
                                             // Uses the same queue as the controllers, so a test
                                             // that mixes both must count the loads in the order
                                             // they start.
                                             g_loads.push_back(answer);
                                             const int value = co_await answer;
                                             co_return value;
                                         }};
// Runs of answerLabel's function. reset() leaves it alone, so the test that uses it zeroes it
// separately.
int g_labelBuilds = 0;
const Provider<QString> answerLabel{"test.async.answerLabel", [](Ref &ref) {
                                        ++g_labelBuilds;
                                        // Watching, rather than just reading, is what makes this
                                        // function run again when the answer arrives. hasValue()
                                        // is checked first because the initial run sees a loading
                                        // state with no number in it.
                                        const auto answer = ref.watch(answerProvider);
                                        return answer.hasValue() ? QString::number(answer.value()) : QString("…");
                                    }};
const FutureProviderFamily<QString, QString> greetingFamily{
    "test.async.greeting", [](Ref, QString name) -> QCoro::Task<QString> { co_return "你好，" + name; }};

TEST(FutureProvider, DependentsRebuildWhenTheAnswerArrives)
{
    reset();
    g_labelBuilds = 0;
    ProviderContainer container;
    auto sub = container.watch(answerLabel);
    EXPECT_EQ(*sub.read(), "…");
    g_loads.front().resolve(42);
    // The answer is published inside resolve(), but the rebuild of a dependent is batched. Without
    // this turn the label could still be the placeholder.
    settle();
    EXPECT_EQ(*sub.read(), "42");
    // One run gave the placeholder and one gave 42.
    EXPECT_EQ(g_labelBuilds, 2);

    EXPECT_EQ(container.read(greetingFamily("小明")).value(), "你好，小明") << "an answer without suspension";

    ProviderContainer overridden;
    // The override applies to this container alone, and the label built on top of it sees 7
    // without any load being started.
    overridden.override(answerProvider, 7);
    EXPECT_EQ(*overridden.read(answerLabel), "7") << "an overridden future is ready at once";
}

// ---- overrides of controllers ----

template <typename... Key> class FakeCounter : public Counter<Key...> {
public:
    // Finishes without suspending, so the first read already has -1. It adds nothing to g_loads,
    // which is why the test finds one load, that of the real member "c".
    QCoro::Task<int> build(Ref, Key...) override { co_return -1; }
};

TEST(AsyncNotifier, TestContainerOverridesControllersWithFakes)
{
    reset();
    ProviderContainer container;
    container.override(counterProvider, [] { return std::make_unique<FakeCounter<>>(); });
    // Replaces the single member with key "b", while other keys of the family still get the real
    // controller.
    container.override(counterFamily("b"), [] { return std::make_unique<FakeCounter<QString>>(); });
    EXPECT_EQ(container.read(counterProvider).value(), -1);
    EXPECT_EQ(container.read(counterFamily("b")).value(), -1);
    EXPECT_TRUE(container.read(counterFamily("c")).isLoading()) << "other members are real";
    EXPECT_EQ(g_loads.size(), 1u);
    // read() leaves no subscription behind, so this turn disposes member "c" while its build is
    // still suspended. Resolving the load afterwards lets that build end.
    settle();
    g_loads.front().resolve(0); // the disposed real member's late answer
}

// ---- synchronous controllers ----

class TitleController : public Notifier<QString, QString> {
public:
    QString build(Ref &, QString id) override { return "task " + id; }
    // setState() compares with the current state: renaming "task 7" to "task 7" reaches neither
    // listeners nor the changed signal.
    void rename(QString title) { setState(std::move(title)); }
};
const NotifierFamily<TitleController, QString> titleFamily{"test.title", AutoDispose::Yes};

TEST(Notifier, PublishesOnlyRealChanges)
{
    ProviderContainer container;
    int calls = 0;
    auto sub = container.listen(titleFamily("7"), [&calls](const QString &) { ++calls; });
    EXPECT_EQ(sub.read(), "task 7");
    // The raw pointer stays usable because sub keeps this auto-disposed member alive for the rest
    // of the test.
    auto *controller = container.notifier(titleFamily("7"));
    QSignalSpy changed(controller, &NotifierObject::changed);

    controller->rename("task 7");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(changed.count(), 0);
    controller->rename("新标题");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sub.read(), "新标题");
}

// ---- per-user state ----

// Stands in for the signed-in user's id.
const StateProvider<std::optional<QString>> userIdProvider{"test.sessionUserId", std::optional<QString>()};

struct AttachmentStore {
    std::optional<QString> userId;
};
// Watches the user id, so a different id produces a new store object, while an equal id keeps the
// old one.
const Provider<AttachmentStore> perUserStoreProvider{
    "test.perUserStore", [](Ref &ref) { return AttachmentStore{ref.watch(userIdProvider)}; }};
struct Repository {};
// Watches nothing, so a change of user gives it no reason to rebuild. It serves as the control in
// the test below.
const Provider<Repository> sharedRepositoryProvider{"test.sharedRepository",
                                                    [](Ref &) { return std::make_shared<Repository>(); }};

class PerUserList : public AsyncNotifier<QStringList> {
public:
    PerUserList() { ++g_instances; }
    ~PerUserList() override { --g_instances; }
    QCoro::Task<QStringList> build(Ref ref) override
    {
        // The id is taken before the suspension and kept in the coroutine, so an answer is
        // labelled with the user its build started for. User "u1" and answer 1 give "u1:1".
        const auto userId = ref.watch(userIdProvider);
        Deferred<int> answer;
        g_loads.push_back(answer);
        const int n = co_await answer;
        co_return QStringList{QString("%1:%2").arg(userId.value_or("none")).arg(n)};
    }
};
const AsyncNotifierProvider<PerUserList> perUserListProvider{"test.perUserList"};

TEST(PerUserState, WatchersOfTheUserIdRebuildAndDropTheirStateOnlyWhenItChanges)
{
    reset();
    ProviderContainer container;
    auto list = container.watch(perUserListProvider);
    auto store = container.watch(perUserStoreProvider);
    auto shared = container.watch(sharedRepositoryProvider);
    auto *userId = container.notifier(userIdProvider);

    EXPECT_EQ(store.read()->userId, std::nullopt) << "before anyone signs in";
    userId->set(QString("u1"));
    settle();
    // One load comes from the signed-out build and one from the build for "u1", so front() is the
    // outdated load and back() the current one.
    ASSERT_EQ(g_loads.size(), 2u);
    g_loads.front().resolve(0); // the signed-out build answers late: ignored
    EXPECT_TRUE(list.read().isLoading());
    g_loads.back().resolve(1);
    EXPECT_EQ(list.read().value(), QStringList{"u1:1"});
    // Neither AttachmentStore nor Repository defines a comparison, so the checks against these two
    // compare which object it is and not what it contains.
    const auto firstStore = store.read();
    const auto firstShared = shared.read();

    userId->set(QString("u2"));
    settle();
    EXPECT_TRUE(list.read().isLoading());
    // This differs from invalidate(), which keeps the old data during a reload. A change in
    // something the build watches makes a new controller that starts without data.
    EXPECT_FALSE(list.read().hasValue()) << "the last user's list is gone, not shown while loading";
    EXPECT_NE(store.read(), firstStore);
    EXPECT_EQ(store.read()->userId, QString("u2"));
    EXPECT_EQ(shared.read(), firstShared) << "what does not watch the user stays";
    g_loads.back().resolve(2);
    EXPECT_EQ(list.read().value(), QStringList{"u2:2"});
    EXPECT_EQ(g_instances, 1) << "the last user's controller is gone";

    // Taken after the switch to "u2", so the checks below compare against the current controller
    // and not one already destroyed.
    const auto *controller = container.notifier(perUserListProvider);
    const auto loads = g_loads.size();
    const auto storeNow = store.read();
    userId->set(QString("u2"));
    settle();
    EXPECT_EQ(g_loads.size(), loads) << "an equal id rebuilds nothing";
    EXPECT_EQ(container.notifier(perUserListProvider), controller);
    EXPECT_EQ(store.read(), storeNow);
    EXPECT_EQ(list.read().value(), QStringList{"u2:2"});
}

TEST(PerUserState, ARefreshKeepsTheControllerAndAnotherUserReplacesIt)
{
    reset();
    ProviderContainer container;
    auto list = container.watch(perUserListProvider);
    auto *userId = container.notifier(userIdProvider);
    userId->set(QString("u1"));
    settle();
    // Needed for the instance count below: a suspended build keeps its controller alive, so the
    // signed-out one goes away only when its load is answered.
    g_loads.front().resolve(0); // the signed-out build, replaced
    g_loads.back().resolve(1);
    PerUserList *first = container.notifier(perUserListProvider);
    QSignalSpy changed(first, &NotifierObject::changed);

    container.invalidate(perUserListProvider);
    settle();
    EXPECT_EQ(container.notifier(perUserListProvider), first) << "a refresh reloads the same instance";
    EXPECT_EQ(g_instances, 1);
    EXPECT_TRUE(first->loading());
    // The loading state counts as the first change and the answer 2 as the second, with "u1:1"
    // still readable in between.
    EXPECT_EQ(changed.count(), 1) << "and tells QML that it is loading";
    EXPECT_EQ(list.read().value(), QStringList{"u1:1"});
    g_loads.back().resolve(2);
    EXPECT_EQ(list.read().value(), QStringList{"u1:2"});
    EXPECT_EQ(changed.count(), 2);

    // QPointer becomes null when its object is destroyed, so the test can detect that without
    // touching first again, which would then dangle.
    QPointer<PerUserList> watched(first);
    userId->set(QString("u2"));
    settle();
    EXPECT_TRUE(watched.isNull()) << "another user makes a new controller";
    EXPECT_NE(container.notifier(perUserListProvider), nullptr);
    // Ends the build for "u2", which would otherwise still be suspended when the container goes
    // away.
    g_loads.back().resolve(3);
}

// The signed-in user's id as a selection of an asynchronous auth state.
struct Auth {
    QString userId;
    QString token;
    // The token takes part in the comparison, so Auth{"u1", "t1"} and Auth{"u1", "t2"} are
    // different states. Dependents stay still because the selection below leaves the token out.
    bool operator==(const Auth &) const = default;
};
// Separate from g_loads because the answers have another type. reset() does not clear it.
std::deque<Deferred<Auth>> g_auth;
class AuthController : public AsyncNotifier<Auth> {
public:
    QCoro::Task<Auth> build(Ref) override
    {
        Deferred<Auth> answer;
        g_auth.push_back(answer);
        Auth auth = co_await answer;
        co_return auth;
    }
};
const AsyncNotifierProvider<AuthController> authProvider{"test.auth"};
const Provider<std::optional<QString>> selectedUserIdProvider{
    "test.selectedUserId", [](Ref &ref) {
        // Dependents rerun when the selected id changes, not at each new auth state. A reload or a
        // failed refresh still holds the last session, so hasValue() stays true and the id is the
        // same. Before the first answer there is no value, which gives nullopt.
        return ref.select(authProvider, [](const AsyncValue<Auth> &auth) -> std::optional<QString> {
            if (!auth.hasValue())
                return std::nullopt;
            return auth.value().userId;
        });
    }};
int g_storeBuilds = 0;
const Provider<AttachmentStore> selectedStoreProvider{"test.selectedStore", [](Ref &ref) {
                                                          ++g_storeBuilds;
                                                          // watch() gives a handle to the selected optional,
                                                          // and the dereference copies that optional into the
                                                          // store.
                                                          return AttachmentStore{*ref.watch(selectedUserIdProvider)};
                                                      }};

TEST(PerUserState, TokenRefreshOrFailedRefreshKeepsTheUserAndItsProviders)
{
    g_auth.clear();
    g_storeBuilds = 0;
    ProviderContainer container;
    auto store = container.watch(selectedStoreProvider);
    EXPECT_EQ(store.read()->userId, std::nullopt);
    g_auth.back().resolve(Auth{"u1", "t1"});
    settle();
    EXPECT_EQ(store.read()->userId, QString("u1"));
    // The first build saw no user and the second saw "u1".
    EXPECT_EQ(g_storeBuilds, 2);

    container.invalidate(authProvider); // refresh: loading again, the session still held
    settle();
    g_auth.back().resolve(Auth{"u1", "t2"});
    container.invalidate(authProvider);
    settle();
    g_auth.back().reject(std::runtime_error("刷新失败"));
    // Gives a rebuild caused by the failure its chance to run, so that the count below would show
    // it.
    settle();
    EXPECT_EQ(g_storeBuilds, 2) << "same user through reload, new token and failed refresh";

    container.invalidate(authProvider);
    settle();
    g_auth.back().resolve(Auth{"u2", "t3"});
    settle();
    EXPECT_EQ(store.read()->userId, QString("u2"));
    EXPECT_EQ(g_storeBuilds, 3);
}

} // namespace orvane::async_notifier_test
