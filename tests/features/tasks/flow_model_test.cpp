// The flow model of a group of items: mode inference, the edges a mode
// implies, step numbers and the items after one, on data that may hold cycles.
#include "features/tasks/api/flow_model.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace orvane {
namespace {

// Keeps the set's own order, so comparing the strings also compares the order of the walk.
QString render(const IdSet &set)
{
    return set.toList().join(QLatin1Char(','));
}

// An entry with an empty set shows as "C:", so it can be told from an id that has no entry.
QString render(const DependencyMap &map)
{
    QStringList parts;
    for (const QString &id : map.ids())
        parts.append(id + QStringLiteral(":") + render(map.of(id)));
    return parts.join(QLatin1Char(' '));
}

// An id without a step shows as -1, which no expected value uses since steps start at 1. Repeated
// ids are printed each time they are listed.
QString render(const QStringList &ids, const QHash<QString, int> &steps)
{
    QStringList parts;
    for (const QString &id : ids)
        parts.append(id + QStringLiteral("=") + QString::number(steps.value(id, -1)));
    return parts.join(QLatin1Char(' '));
}

const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

TEST(FlowModel, InfersTheModeOfAGroup)
{
    struct Case {
        const char *name;
        QStringList ids;
        DependencyMap deps;
        ItemFlowMode expected;
    };
    // Sequential needs an exact match: the first item waits for nothing and each later one for
    // just the item before it. "Skips one" fails because C waits for A, not B. Ids outside the
    // list count here, so a lone A waiting for X is custom, not parallel.
    const std::vector<Case> cases{
        {"empty list", {}, {}, ItemFlowMode::parallel},
        {"no sets at all", abc, {}, ItemFlowMode::parallel},
        {"only empty sets", abc, {{"A", {}}, {"B", {}}}, ItemFlowMode::parallel},
        {"one item waiting outside the list", {"A"}, {{"A", {"X"}}}, ItemFlowMode::custom},
        {"chain", abc, {{"B", {"A"}}, {"C", {"B"}}}, ItemFlowMode::sequential},
        {"skips one", abc, {{"B", {"A"}}, {"C", {"A"}}}, ItemFlowMode::custom},
        {"two prerequisites", abc, {{"B", {"A"}}, {"C", {"B", "A"}}}, ItemFlowMode::custom},
        {"chain broken at the end", abc, {{"B", {"A"}}, {"C", {}}}, ItemFlowMode::custom},
        {"first waits outside", abc, {{"A", {"X"}}, {"B", {"A"}}, {"C", {"B"}}}, ItemFlowMode::custom},
        {"chain against display order", abc, {{"A", {"B"}}, {"B", {"C"}}}, ItemFlowMode::custom},
        {"two-item cycle", {"A", "B"}, {{"A", {"B"}}, {"B", {"A"}}}, ItemFlowMode::custom},
    };
    for (const Case &c : cases)
        EXPECT_EQ(inferFlowMode(c.ids, c.deps), c.expected) << c.name;
}

TEST(FlowModel, EdgesForAModeAreFreshAndKeepToTheList)
{
    struct Case {
        const char *name;
        ItemFlowMode mode;
        QStringList ids;
        DependencyMap deps;
        const char *expected;
    };
    // The result has one entry for each listed id, even where the input had none: in the custom
    // row A keeps B and loses X, and B gets an empty set.
    const std::vector<Case> cases{
        {"parallel clears", ItemFlowMode::parallel, abc, {{"B", {"A"}}}, "A: B: C:"},
        {"sequential ignores the given sets",
         ItemFlowMode::sequential,
         abc,
         {{"A", {"C"}}, {"C", {"A"}}},
         "A: B:A C:B"},
        {"custom drops ids outside the list", ItemFlowMode::custom, {"A", "B"}, {{"A", {"B", "X"}}}, "A:B B:"},
        {"sequential of the sent keys only", ItemFlowMode::sequential, {"B", "C"}, {}, "B: C:B"},
        {"empty list", ItemFlowMode::sequential, {}, {}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(render(edgesForFlow(c.mode, c.ids, c.deps)), QString::fromUtf8(c.expected)) << c.name;

    const DependencyMap given{{"A", {"B"}}};
    // The result is edited below, while the input must still read B for A. Edges shared between
    // the two maps would make C show up there.
    DependencyMap result = edgesForFlow(ItemFlowMode::custom, {"A", "B"}, given);
    IdSet changed = result.of("A");
    changed.insert("C");
    result.set("A", changed);
    EXPECT_EQ(render(given.of("A")), QStringLiteral("B")) << "the input is left alone";
}

TEST(FlowModel, StepsFollowTheLongestChainAndEndOnCycles)
{
    struct Case {
        const char *name;
        QStringList ids;
        DependencyMap deps;
        const char *expected;
    };
    const QStringList abcd{"A", "B", "C", "D"};
    // A step is one more than the highest step among the listed prerequisites, or 1 without any:
    // in the diamond B and C are 2, so D is 3. An id met again on the current path counts as 1. In
    // the two-item cycle the walk goes from A to B and back to A, so B is 2 and A is 3; starting
    // from B would swap them.
    const std::vector<Case> cases{
        {"parallel", abc, {}, "A=1 B=1 C=1"},
        {"sequential", abc, {{"B", {"A"}}, {"C", {"B"}}}, "A=1 B=2 C=3"},
        {"diamond", abcd, {{"B", {"A"}}, {"C", {"A"}}, {"D", {"B", "C"}}}, "A=1 B=2 C=2 D=3"},
        {"outside dependency counts nothing", {"A", "B"}, {{"A", {"X"}}, {"B", {"A"}}}, "A=1 B=2"},
        {"listed after its dependents", abc, {{"A", {"C"}}, {"C", {"B"}}}, "A=3 B=1 C=2"},
        {"two-item cycle", {"A", "B"}, {{"A", {"B"}}, {"B", {"A"}}}, "A=3 B=2"},
        {"self loop", {"A"}, {{"A", {"A"}}}, "A=2"},
        {"three-item cycle", abc, {{"A", {"C"}}, {"B", {"A"}}, {"C", {"B"}}}, "A=4 B=2 C=3"},
        {"repeated id counts once", {"A", "B", "A"}, {{"B", {"A"}}}, "A=1 B=2 A=1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(render(c.ids, flowSteps(c.ids, c.deps)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(FlowModel, DependentsOfWalksChainsAndStopsOnCycles)
{
    struct Case {
        const char *name;
        QString id;
        DependencyMap deps;
        const char *expected;
    };
    // The start id is in the result only if a cycle leads back to it. In the fan-out row C and B
    // are found first, in map order, and D follows when one of them is expanded.
    const std::vector<Case> cases{
        {"chain from the start", "A", {{"B", {"A"}}, {"C", {"B"}}}, "B,C"},
        {"end of a chain", "C", {{"B", {"A"}}, {"C", {"B"}}}, ""},
        {"two-item cycle holds itself", "A", {{"A", {"B"}}, {"B", {"A"}}}, "B,A"},
        {"self loop", "A", {{"A", {"A"}}}, "A"},
        {"fan out in map order", "A", {{"C", {"A"}}, {"B", {"A"}}, {"D", {"B", "C"}}}, "C,B,D"},
        {"unknown id", "Z", {{"B", {"A"}}}, ""},
        {"an id without an entry that others wait for", "X", {{"B", {"X"}}, {"C", {"B", "X"}}}, "B,C"},
        {"names outside the map are passed over", "A", {{"B", {"Y", "A"}}, {"C", {"Z"}}}, "B"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(render(dependentsOf(c.id, c.deps)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(FlowModel, LongCyclicGraphsAreWalkedWithoutRecursion)
{
    // A chain of 100000 items closed into a ring: a recursive walk would
    // exhaust the stack long before the end.
    const int n = 100000;
    QStringList ids;
    DependencyMap deps;
    for (int i = 0; i < n; ++i)
        ids.append(QString::number(i));
    // Each item waits for the next one, and the modulo makes the last wait for the first, which
    // closes the ring.
    for (int i = 0; i < n; ++i)
        deps.set(ids[i], IdSet{ids[(i + 1) % n]});
    const QHash<QString, int> steps = flowSteps(ids, deps);
    EXPECT_EQ(steps.size(), n);
    // The walk starts at the first id and runs through the whole ring. The last item meets the
    // first one again, counts it as 1 and gets 2; each item on the way back adds one, so the first
    // ends at 100001.
    EXPECT_EQ(steps.value(ids.first()), n + 1);
    // All n items, the first included, because the ring leads back to it.
    EXPECT_EQ(dependentsOf(ids.first(), deps).size(), n);
}

// The walks as the rules state them, written plainly (recursive, string
// keyed), to hold the flat-array walks to the same numbers and order.
int plainVisit(const QString &id, const QSet<QString> &listed, const DependencyMap &deps, QHash<QString, int> &memo,
               QSet<QString> &path)
{
    // Finished ids are answered from the memo before the path is looked at, so a prerequisite
    // shared by two items is not taken for a cycle.
    if (memo.contains(id))
        return memo.value(id);
    // This 1 is not put in the memo: the id is still being worked out further up, and its own call
    // stores the real number.
    if (path.contains(id))
        return 1;
    path.insert(id);
    int best = 1;
    for (const QString &d : deps.of(id)) {
        if (listed.contains(d))
            best = std::max(best, plainVisit(d, listed, deps, memo, path) + 1);
    }
    // Keeps the path down to the ids of the chain being walked.
    path.remove(id);
    memo.insert(id, best);
    return best;
}

QHash<QString, int> plainSteps(const QStringList &ids, const DependencyMap &deps)
{
    const QSet<QString> listed(ids.begin(), ids.end());
    QHash<QString, int> memo;
    for (const QString &id : ids) {
        // The path starts empty for each id, but the memo is shared. On a cycle the numbers
        // therefore depend on the list order, and the flat-array walk has to visit the ids in that
        // same order.
        QSet<QString> path;
        plainVisit(id, listed, deps, memo, path);
    }
    return memo;
}

IdSet plainDependents(const QString &id, const DependencyMap &deps)
{
    // Turns the edges round: each prerequisite maps to the items waiting for it, in map order.
    // Prerequisites without an entry of their own get a key too.
    QHash<QString, QStringList> reverse;
    for (const QString &item : deps.ids()) {
        for (const QString &d : deps.of(item))
            reverse[d].append(item);
    }
    IdSet result;
    QStringList stack{id};
    while (!stack.isEmpty()) {
        // Taking from the end expands the id found last first. If B and C wait for A, D for B and
        // E for C, the order is B, C, E, D.
        const QString current = stack.takeLast();
        for (const QString &dependent : reverse.value(current)) {
            // insert is true for a new id only, so no dependent is pushed twice and a cycle comes
            // to an end. The start id is not inserted up front, which lets a cycle add it.
            if (result.insert(dependent))
                stack.append(dependent);
        }
    }
    return result;
}

TEST(FlowModel, WalksAgreeWithThePlainRulesOnRandomCyclicGroups)
{
    // The fixed seed gives the same groups on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + int(random() % 12);
        // Indexes from n upwards give names outside the group: with n = 3 the names are A, B, C,
        // then X3 and X4.
        auto name = [&](int i) { return i < n ? QString(QChar(u'A' + i)) : QStringLiteral("X%1").arg(i); };
        QStringList ids;
        for (int i = 0; i < n; ++i)
            ids.append(name(i));
        if (random() % 4 == 0)
            ids.append(name(int(random() % unsigned(n)))); // a repeated id
        if (random() % 4 == 0)
            ids.removeAt(int(random() % unsigned(ids.size()))); // an entry that is not listed
        DependencyMap deps;
        for (int i = n; i-- > 0;) { // map order unlike list order
            // Leaving out the entry differs from storing an empty set, which happens when edges is
            // 0, so both forms are covered.
            if (random() % 5 == 0)
                continue; // no entry
            IdSet set;
            const int edges = int(random() % 4);
            for (int e = 0; e < edges; ++e)
                set.insert(name(int(random() % unsigned(n + 2)))); // cycles, self loops and outside names
            deps.set(name(i), set);
        }
        SCOPED_TRACE(render(deps).toStdString());
        EXPECT_EQ(flowSteps(ids, deps), plainSteps(ids, deps));
        // Also asks for the two outside names, which never have an entry but may be waited for.
        // Comparing the rendered sets checks their order as well.
        for (int i = 0; i < n + 2; ++i)
            EXPECT_EQ(render(dependentsOf(name(i), deps)), render(plainDependents(name(i), deps))) << i;
    }
}

TEST(FlowModel, StepTagSentences)
{
    // The number counts all items on the step, the item itself included: 3 gives "2 others", and 1
    // drops that clause.
    EXPECT_EQ(stepTagSentence({}, 1), QStringLiteral("起始"));
    EXPECT_EQ(stepTagSentence({}, 3), QStringLiteral("起始，与另外 2 条同时进行"));
    EXPECT_EQ(stepTagSentence({"检查", "断电"}, 2), QStringLiteral("在「检查」「断电」之后，与另外 1 条同时进行"));
    EXPECT_EQ(stepTagSentence({"检查"}, 1), QStringLiteral("在「检查」之后"));
}

} // namespace
} // namespace orvane
