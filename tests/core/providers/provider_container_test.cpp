// Synchronous providers: lifetime, invalidation batching, rebuild order,
// selection, families, overrides and failures.
#include "core/providers/provider.h"

#include "deferred.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace orvane::provider_container_test {

using test::settle;

// What the providers below did, in order.
QStringList g_log;
int g_builds = 0;

// The globals outlive a test, so tests that check them start here. g_memberBuilds is not covered
// and is cleared by its own test.
void resetLog()
{
    g_log.clear();
    g_builds = 0;
}

// ---- lifetime ----

const ProviderFamily<QString, QString> detailFamily{"test.detail",
                                                    [](Ref &ref, const QString &id) {
                                                        g_log << "build " + id;
                                                        // The id is captured by value because the callback
                                                        // runs after the builder has returned and its
                                                        // reference parameter is gone.
                                                        ref.onDispose([id] { g_log << "dispose " + id; });
                                                        return QString("detail of " + id);
                                                    },
                                                    AutoDispose::Yes};

// Kept outside the provider so that a test can close it by hand. It belongs to the latest
// cachedFamily build, since emplace() replaces the earlier link.
std::optional<KeepAliveLink> g_link;
const ProviderFamily<QString, QString> cachedFamily{"test.cached",
                                                    [](Ref &ref, const QString &id) {
                                                        g_log << "build " + id;
                                                        ref.onDispose([id] { g_log << "dispose " + id; });
                                                        g_link.emplace(ref.keepAlive());
                                                        return id;
                                                    },
                                                    AutoDispose::Yes};

TEST(ProviderLifetime, BuildsOnFirstUseOncePerContainer)
{
    resetLog();
    ProviderContainer a;
    ProviderContainer b;
    EXPECT_TRUE(g_log.isEmpty());
    EXPECT_EQ(*a.read(detailFamily("1")), "detail of 1");
    // No settle() comes between the read and this watch; with one, the unwatched member would be
    // disposed and then built a second time.
    auto sub = a.watch(detailFamily("1"));
    EXPECT_EQ(*sub.read(), "detail of 1");
    EXPECT_EQ(g_log, QStringList{"build 1"});
    b.read(detailFamily("1"));
    EXPECT_EQ(g_log, (QStringList{"build 1", "build 1"})) << "each container has its own state";
}

// Disposal is decided at the end of a turn, not when a subscription closes. settle() brings that
// end about, so the checks before and after it tell the two moments apart.
TEST(ProviderLifetime, AutoDisposeMemberGoesAfterTheTurnInWhichTheLastWatcherLeft)
{
    resetLog();
    ProviderContainer container;
    auto first = container.watch(detailFamily("1"));
    auto second = container.watch(detailFamily("1"));

    first.close();
    settle();
    EXPECT_EQ(g_log, QStringList{"build 1"}) << "one watcher is left";

    second.close();
    EXPECT_EQ(g_log, QStringList{"build 1"}) << "not inside the turn";
    settle();
    EXPECT_EQ(g_log, (QStringList{"build 1", "dispose 1"}));

    // Leaving and coming back within one turn keeps the member.
    auto again = container.watch(detailFamily("1"));
    // No watcher is left between this close and the next watch, yet the member survives because
    // both happen before settle().
    again.close();
    auto back = container.watch(detailFamily("1"));
    settle();
    EXPECT_EQ(g_log, (QStringList{"build 1", "dispose 1", "build 1"}));

    // A value only read (never watched) goes after the turn too.
    container.read(detailFamily("2"));
    settle();
    // The first three entries belong to member "1", which `back` still watches, so the entries
    // from index 3 on concern member "2".
    EXPECT_EQ(g_log.mid(3), (QStringList{"build 2", "dispose 2"}));
}

TEST(ProviderLifetime, KeepAliveLinkHoldsMemberUntilClosed)
{
    resetLog();
    ProviderContainer container;
    {
        auto sub = container.watch(cachedFamily("k"));
    }
    settle();
    EXPECT_EQ(g_log, QStringList{"build k"}) << "kept alive without watchers";

    g_link->close();
    settle();
    EXPECT_EQ(g_log, (QStringList{"build k", "dispose k"}));
    g_link.reset();
}

const Provider<int> keptProvider{"test.kept", [](Ref &ref) {
                                     ++g_builds;
                                     ref.onDispose([] { g_log << "dispose kept"; });
                                     return 1;
                                 }};

// The container lives in an inner block so that its destructor runs before the last check, where
// the dispose entry must have appeared.
TEST(ProviderLifetime, KeptProviderOutlivesItsWatchersAndEndsWithTheContainer)
{
    resetLog();
    {
        ProviderContainer container;
        container.watch(keptProvider).close();
        settle();
        EXPECT_EQ(*container.read(keptProvider), 1);
        EXPECT_EQ(g_builds, 1);
        EXPECT_TRUE(g_log.isEmpty());
    }
    EXPECT_EQ(g_log, QStringList{"dispose kept"});
}

// ---- invalidation and rebuild order ----

const StateProvider<int> counterProvider{"test.counter", 0};

// Watching the counter makes this provider depend on it, so a changed counter causes a rebuild.
// The dispose callback keeps its own copy of n and logs the value its build saw, even though the
// counter has moved on by then.
const Provider<int> doubledProvider{"test.doubled", [](Ref &ref) {
                                        const int n = ref.watch(counterProvider);
                                        g_log << QString("build doubled %1").arg(n);
                                        ref.onDispose([n] { g_log << QString("dispose doubled %1").arg(n); });
                                        return n * 2;
                                    }};

TEST(ProviderInvalidation, RebuildsOncePerTurnAndDisposesTheOldValueFirst)
{
    resetLog();
    ProviderContainer container;
    auto sub = container.watch(doubledProvider);
    EXPECT_EQ(g_log, QStringList{"build doubled 0"});

    container.invalidate(doubledProvider);
    EXPECT_EQ(g_log.size(), 1) << "batched to the next turn";
    settle();
    EXPECT_EQ(g_log, (QStringList{"build doubled 0", "dispose doubled 0", "build doubled 0"}));

    g_log.clear();
    container.invalidate(doubledProvider);
    container.invalidate(doubledProvider);
    settle();
    EXPECT_EQ(g_log, (QStringList{"dispose doubled 0", "build doubled 0"})) << "two invalidations, one rebuild";

    g_log.clear();
    // set(1) and set(2) land in one turn. The rebuild sees the counter at 2, so "build doubled 1"
    // never appears and the value becomes 2 * 2 = 4. The dispose entry still says 0, the value of
    // the build that ends.
    auto *counter = container.notifier(counterProvider);
    counter->set(1);
    counter->set(2);
    settle();
    EXPECT_EQ(g_log, (QStringList{"dispose doubled 0", "build doubled 2"})) << "two changes, one rebuild";
    EXPECT_EQ(*sub.read(), 4);

    g_log.clear();
    counter->set(2);
    settle();
    EXPECT_TRUE(g_log.isEmpty()) << "an equal value rebuilds nobody";
}

// a -> b, c -> d
const Provider<int> diamondB{"test.diamond.b", [](Ref &ref) {
                                 g_log << "b";
                                 return ref.watch(counterProvider) + 1;
                             }};
const Provider<int> diamondC{"test.diamond.c", [](Ref &ref) {
                                 g_log << "c";
                                 return ref.watch(counterProvider) * 10;
                             }};
const Provider<int> diamondD{"test.diamond.d", [](Ref &ref) {
                                 // Reads c first so that a naive order would build d before b.
                                 const int c = *ref.watch(diamondC);
                                 const int b = *ref.watch(diamondB);
                                 g_log << "d";
                                 return b + c;
                             }};

// With the counter at 0, b = 1, c = 0 and d = 1. Setting it to 3 gives b = 4, c = 30 and d = 34.
// Three log entries mean that d waited for both inputs; one rebuild per changed input would log d
// twice.
TEST(ProviderInvalidation, DiamondRebuildsEachOnceAfterItsInputs)
{
    resetLog();
    ProviderContainer container;
    auto sub = container.watch(diamondD);
    EXPECT_EQ(*sub.read(), 1);
    g_log.clear();

    container.notifier(counterProvider)->set(3);
    settle();
    // A fatal check, because last() below must not be called on an empty list.
    ASSERT_EQ(g_log.size(), 3) << g_log.join(",").toStdString();
    EXPECT_EQ(g_log.count("b"), 1);
    EXPECT_EQ(g_log.count("c"), 1);
    EXPECT_EQ(g_log.last(), "d");
    EXPECT_EQ(*sub.read(), 4 + 30);
}

// ---- select and listen ----

struct Session {
    QString userId;
    int tokenVersion = 0;
    // Compares both fields, so a new tokenVersion alone makes a changed session. That lets the
    // select test change the session without changing the user.
    bool operator==(const Session &) const = default;
};
const StateProvider<Session> sessionProvider{"test.session", Session{"u1", 0}};
const Provider<QString> userLabelProvider{"test.userLabel", [](Ref &ref) {
                                              // select() makes the build depend on the userId it
                                              // picks out, not on the whole session. The picked
                                              // values are compared, so going from {"u1", 0} to
                                              // {"u1", 1} is no change, while {"u1", 1} to {"u2",
                                              // 1} is one.
                                              const QString id = ref.select(sessionProvider,
                                                                            [](const Session &s) { return s.userId; });
                                              g_log << "label " + id;
                                              return "user " + id;
                                          }};

TEST(ProviderSelect, RebuildsOnlyWhenTheSelectedValueChanges)
{
    resetLog();
    ProviderContainer container;
    auto sub = container.watch(userLabelProvider);
    auto *session = container.notifier(sessionProvider);

    session->set(Session{"u1", 1});
    settle();
    EXPECT_EQ(g_log, QStringList{"label u1"}) << "a token refresh keeps the same user";

    session->set(Session{"u2", 1});
    settle();
    EXPECT_EQ(g_log, (QStringList{"label u1", "label u2"}));
    EXPECT_EQ(*sub.read(), "user u2");
}

const Provider<int> listeningProvider{"test.listening", [](Ref &ref) {
                                          g_log << "build listening";
                                          // listen() hands later values to the callback without
                                          // making the build depend on the counter. The value held
                                          // at registration is not delivered: the log has no
                                          // "heard 0".
                                          ref.listen(counterProvider,
                                                     [](const int &n) { g_log << QString("heard %1").arg(n); });
                                          return 0;
                                      }};

// Unlike rebuilds, notifications are not merged within a turn: 5 and 6 are both heard although no
// settle() comes between them.
TEST(ProviderListen, CallsBackOnEveryChangeWithoutRebuilding)
{
    resetLog();
    ProviderContainer container;
    auto sub = container.watch(listeningProvider);
    QList<int> seen;
    // The last argument, true, also delivers the value held now, so `seen` starts with 0. The
    // callback refers to that local list, which therefore has to outlive the subscription.
    auto outside = container.listen(
        counterProvider, [&seen](const int &n) { seen << n; }, true);

    container.notifier(counterProvider)->set(5);
    container.notifier(counterProvider)->set(6);
    settle();
    EXPECT_EQ(g_log, (QStringList{"build listening", "heard 5", "heard 6"}));
    EXPECT_EQ(seen, (QList<int>{0, 5, 6}));

    outside.close();
    container.notifier(counterProvider)->set(7);
    EXPECT_EQ(seen.size(), 3);
}

// ---- families ----

struct ListQuery {
    QString spaceId;
    int view = 0;
    // A family key needs equality and a hash that agree: equal queries have to hash alike, or the
    // same key could end up with two members.
    bool operator==(const ListQuery &) const = default;
};
size_t qHash(const ListQuery &q, size_t seed = 0)
{
    return qHashMulti(seed, q.spaceId, q.view);
}

QMap<QString, int> g_memberBuilds;
const ProviderFamily<QString, ListQuery> listFamily{"test.list", [](Ref &, const ListQuery &q) {
                                                        const QString name =
                                                            QString("%1/%2").arg(q.spaceId).arg(q.view);
                                                        ++g_memberBuilds[name];
                                                        return name;
                                                    }};

// Builds of "s1/0" go 1, 2, 3: first watch, its own invalidation, then the family's. "s1/1" skips
// the middle step and ends at 2. Both stay watched, so settle() rebuilds them with no further
// read.
TEST(ProviderFamilies, InvalidateOneMemberOrTheWholeFamily)
{
    g_memberBuilds.clear();
    ProviderContainer container;
    auto a = container.watch(listFamily(ListQuery{"s1", 0}));
    auto b = container.watch(listFamily(ListQuery{"s1", 1}));
    EXPECT_EQ(*a.read(), "s1/0");
    EXPECT_EQ(*b.read(), "s1/1");

    container.invalidate(listFamily(ListQuery{"s1", 0}));
    settle();
    EXPECT_EQ(g_memberBuilds["s1/0"], 2);
    EXPECT_EQ(g_memberBuilds["s1/1"], 1) << "another key is untouched";

    container.invalidate(listFamily(ListQuery{"s9", 0}));
    settle();
    // value() is used instead of operator[], which would insert an entry for a member that was
    // never built.
    EXPECT_EQ(g_memberBuilds.value("s9/0"), 0) << "invalidating a member nobody built builds nothing";

    container.invalidate(listFamily);
    settle();
    EXPECT_EQ(g_memberBuilds["s1/0"], 3);
    EXPECT_EQ(g_memberBuilds["s1/1"], 2);
}

// The initial value comes from the key: "ab" starts at 2 and "abcd" at 4. Adding 10 to the first
// gives 12 and leaves the second at 4.
const StateProviderFamily<int, QString> draftFamily{"test.draft",
                                                    [](Ref &, const QString &id) { return int(id.size()); }};

TEST(ProviderFamilies, SettableMembersAreIndependent)
{
    ProviderContainer container;
    auto shortDraft = container.watch(draftFamily("ab"));
    auto longDraft = container.watch(draftFamily("abcd"));
    container.notifier(draftFamily("ab"))->update([](int n) { return n + 10; });
    EXPECT_EQ(shortDraft.read(), 12);
    EXPECT_EQ(longDraft.read(), 4);
}

// ---- overrides ----

struct Transport {
    virtual ~Transport() = default;
    virtual QString name() const { return "real"; }
};
struct FakeTransport : Transport {
    QString name() const override { return "fake"; }
};
// Returns a shared_ptr instead of a Transport value. Consumers get a pointer to the base, so an
// override can supply a derived object and name() still dispatches to it.
const Provider<Transport> transportProvider{"test.transport", [](Ref &) { return std::make_shared<Transport>(); }};
const Provider<QString> clientProvider{"test.client",
                                       [](Ref &ref) { return "client over " + ref.watch(transportProvider)->name(); }};

// Overrides belong to one container, so `plain` keeps the real transport. They are set before the
// first read, and come in three sizes: a provider replaced by an object, one family member by a
// value, and a family by another builder.
TEST(ProviderOverride, TestContainerReplacesProvidersFamiliesAndMembers)
{
    ProviderContainer plain;
    EXPECT_EQ(*plain.read(clientProvider), "client over real");

    ProviderContainer container;
    auto fake = std::make_shared<FakeTransport>();
    container.override(transportProvider, fake);
    container.override(listFamily(ListQuery{"s1", 0}), QString("fixed"));
    container.override(detailFamily, [](Ref &, const QString &id) { return "fake detail " + id; });

    EXPECT_EQ(*container.read(clientProvider), "client over fake");
    EXPECT_EQ(container.read(transportProvider), fake);
    EXPECT_EQ(*container.read(listFamily(ListQuery{"s1", 0})), "fixed");
    EXPECT_EQ(*container.read(listFamily(ListQuery{"s1", 1})), "s1/1");
    EXPECT_EQ(*container.read(detailFamily("x")), "fake detail x");

    // By now transportProvider has been used both directly and through clientProvider, so
    // replacing it is refused.
    EXPECT_THROW(container.override(transportProvider, std::make_shared<Transport>()), std::logic_error)
        << "an override after first use would leave two values around";
    settle();
}

// ---- failures ----

bool g_fail = false;
const Provider<int> flakyProvider{"test.flaky", [](Ref &) {
                                      ++g_builds;
                                      if (g_fail)
                                          throw std::runtime_error("backend down");
                                      return 42;
                                  }};
const Provider<int> flakyDependent{"test.flakyDependent", [](Ref &ref) { return *ref.watch(flakyProvider) + 1; }};

// watch() does not throw here; the error comes out when the value is read. Later only
// flakyProvider is invalidated, yet the dependent is rebuilt with it and gives 42 + 1 = 43.
TEST(ProviderFailures, SyncBuildErrorIsKeptRethrownAndRecovered)
{
    resetLog();
    g_fail = true;
    ProviderContainer container;
    auto sub = container.watch(flakyDependent);
    EXPECT_THROW(sub.read(), std::runtime_error);
    EXPECT_THROW(container.read(flakyProvider), std::runtime_error);
    EXPECT_EQ(g_builds, 1) << "the failure is kept, not retried on every read";

    g_fail = false;
    container.invalidate(flakyProvider);
    settle();
    EXPECT_EQ(*sub.read(), 43);
}

// loopB's builder names loopA ahead of its definition, hence this declaration, which also gives
// the const object external linkage. The builders run on a read, not during static initialization,
// so the order of the two definitions does not matter to them.
extern const Provider<int> loopA;
const Provider<int> loopB{"test.loopB", [](Ref &ref) { return *ref.watch(loopA) + 1; }};
const Provider<int> loopA{"test.loopA", [](Ref &ref) { return *ref.watch(loopB) + 1; }};

// Reading loopA builds loopB, whose build asks for loopA while that is still being built. The
// cycle is reported as an exception instead of recursing without end.
TEST(ProviderFailures, CircularDependencyFailsInsteadOfHanging)
{
    ProviderContainer container;
    EXPECT_THROW(container.read(loopA), CircularProviderError);
    settle();
}

Ref g_savedRef;
const Provider<int> refKeeper{"test.refKeeper", [](Ref &ref) {
                                  g_savedRef = ref;
                                  return 1;
                              }};

TEST(ProviderFailures, RefAndSubscriptionDieWithTheirBuildAndContainer)
{
    // Held by pointer so that the container can be destroyed in mid-test while the subscription
    // and the Refs still exist.
    auto container = std::make_unique<ProviderContainer>();
    auto sub = container->watch(refKeeper);
    // A copy of the first build's Ref. The rebuild overwrites g_savedRef with its own, so the two
    // can be compared: the old one is unmounted and throws on use, the new one is mounted.
    Ref first = g_savedRef;
    EXPECT_TRUE(first.mounted());
    container->invalidate(refKeeper);
    settle();
    EXPECT_FALSE(first.mounted());
    EXPECT_THROW(first.read(counterProvider), ProviderDisposedError);
    EXPECT_TRUE(g_savedRef.mounted());

    container.reset();
    EXPECT_FALSE(g_savedRef.mounted());
    EXPECT_THROW(sub.read(), ProviderDisposedError);
    sub.close(); // harmless after the container is gone
    g_savedRef = Ref();
}

// d depends on c depends on counter: teardown ends d's build before c's.
const Provider<int> teardownC{"test.teardownC", [](Ref &ref) {
                                  ref.onDispose([] { g_log << "c"; });
                                  return ref.watch(counterProvider);
                              }};
const Provider<int> teardownD{"test.teardownD", [](Ref &ref) {
                                  ref.onDispose([] { g_log << "d"; });
                                  return *ref.watch(teardownC);
                              }};

// Reading d builds c on the way. Teardown goes the other way round: d's callback runs while c,
// which it depends on, has not been disposed yet.
TEST(ProviderLifetime, ContainerTeardownEndsDependentsFirst)
{
    resetLog();
    {
        ProviderContainer container;
        container.read(teardownD);
    }
    EXPECT_EQ(g_log, (QStringList{"d", "c"}));
}

} // namespace orvane::provider_container_test
