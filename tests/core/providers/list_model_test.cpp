// Keyed list models: a new snapshot patches rows in place, never resets them.
#include "core/providers/list_model.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace orvane::list_model_test {

// The id is the key that identifies a row between snapshots. The defaulted comparison covers all
// three fields, so a row with the same id but another title or star count is a changed row.
struct NoteRow {
    QString id;
    QString title;
    int stars = 0;
    bool operator==(const NoteRow &) const = default;
};

// Supplies the function that gives a row's key and one getter per role. The tests look up role
// numbers by name through roleOf() instead of relying on fixed values.
std::unique_ptr<KeyedListModel<NoteRow>> makeModel()
{
    return std::make_unique<KeyedListModel<NoteRow>>(
        [](const NoteRow &r) { return r.id; },
        std::vector<KeyedListModel<NoteRow>::Role>{{"noteId", [](const NoteRow &r) { return QVariant(r.id); }},
                                                   {"title", [](const NoteRow &r) { return QVariant(r.title); }},
                                                   {"stars", [](const NoteRow &r) { return QVariant(r.stars); }}});
}

// Gives the same rows at each call: keys r0 to r(n-1), all with zero stars. A test can therefore
// call it again and edit the result, and its edits are the sole differences from the first
// snapshot.
std::vector<NoteRow> rows(int n)
{
    std::vector<NoteRow> out;
    for (int i = 0; i < n; ++i)
        out.push_back({QString("r%1").arg(i), QString("第 %1 条").arg(i), 0});
    return out;
}

std::vector<QString> keysOf(const std::vector<NoteRow> &rows)
{
    std::vector<QString> out;
    for (const auto &r : rows)
        out.push_back(r.id);
    return out;
}

// Both keys must be in the list, as a failed search is not checked for. An empty after moves the
// row to the front.
void moveAfter(std::vector<NoteRow> &v, const QString &key, const QString &after)
{
    auto it = std::find_if(v.begin(), v.end(), [&](const NoteRow &r) { return r.id == key; });
    // Copied out first because the erase destroys the element. The target is searched for after
    // the erase, which invalidates iterators and shifts the rows behind it.
    NoteRow row = *it;
    v.erase(it);
    auto at = after.isEmpty() ? v.begin()
                              : std::find_if(v.begin(), v.end(), [&](const NoteRow &r) { return r.id == after; }) + 1;
    v.insert(at, row);
}

// Counts what a model announced.
struct Announcements {
    // The lambdas capture this and are not tied to a context object, so the instance has to stay
    // alive, at the same address, for as long as the model emits. A copy has no connections of its
    // own and keeps the totals as they were when it was made.
    explicit Announcements(QAbstractItemModel *m)
    {
        // Qt gives the first and last row inclusively, so rows 3 to 5 count as three.
        QObject::connect(m, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int f, int l) { removed += l - f + 1; });
        QObject::connect(m, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int f, int l) { inserted += l - f + 1; });
        QObject::connect(m, &QAbstractItemModel::rowsMoved, [this] { ++moves; });
        QObject::connect(m, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(m, &QAbstractItemModel::layoutChanged, [this] { ++layouts; });
        QObject::connect(m, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &a, const QModelIndex &b) { changedRows += b.row() - a.row() + 1; });
    }
    int removed = 0, inserted = 0, moves = 0, resets = 0, layouts = 0, changedRows = 0;
};

TEST(KeyedListModel, ARefreshOfAThousandRowsEmitsExactlyItsChanges)
{
    auto model = makeModel();
    // Checks the model's signals and indexes while they happen and aborts the test at the first
    // inconsistency.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->apply(rows(1000));
    ASSERT_EQ(model->rowCount(), 1000);

    std::vector<NoteRow> next = rows(1000);
    // Done before any row is erased or inserted, while index and key still agree: next[150] is
    // r150. None of these ten rows is removed or moved later, so each accounts for one changed
    // row.
    for (int i : {3, 77, 150, 222, 404, 505, 606, 707, 808, 990})
        next[i].stars = 5; // 10 changed
    for (const char *gone : {"r10", "r11", "r500", "r701", "r999"})
        next.erase(std::find_if(next.begin(), next.end(), [&](const NoteRow &r) { return r.id == gone; }));
    next.insert(next.begin(), NoteRow{"n1", "新的一条", 0});
    next.insert(next.begin() + 400, NoteRow{"n2", "新 2", 0});
    next.insert(next.begin() + 401, NoteRow{"n3", "新 3", 0});
    next.push_back({"n4", "新 4", 0});
    next.push_back({"n5", "新 5", 0});
    moveAfter(next, "r100", "r800");
    // The empty target puts r300 ahead of n1, which was inserted at the front earlier. That is why
    // row 0 is expected to be r300.
    moveAfter(next, "r300", "");
    moveAfter(next, "r900", "r50");

    // Connected after the first apply(), so the thousand initial inserts are not counted.
    Announcements seen(model.get());
    QSignalSpy count(model.get(), &ListModelBase::countChanged);
    model->apply(next);

    EXPECT_EQ(seen.resets, 0);
    EXPECT_EQ(seen.layouts, 0);
    EXPECT_EQ(seen.removed, 5);
    EXPECT_EQ(seen.inserted, 5);
    // The rows other than r100, r300 and r900 keep their relative order, so these three are all
    // that has to move.
    EXPECT_EQ(seen.moves, 3);
    EXPECT_EQ(seen.changedRows, 10);
    // Five rows go and five come, and the signal compares the count before and after the whole
    // apply(), not the steps in between.
    EXPECT_EQ(count.count(), 0) << "1000 rows before and after";
    EXPECT_EQ(model->rows(), next);
    EXPECT_EQ(model->data(model->index(0), model->roleOf("noteId")).toString(), "r300");
}

TEST(KeyedListModel, OnlyTheRolesThatChangedAreAnnounced)
{
    auto model = makeModel();
    model->apply(rows(3));
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    auto next = rows(3);
    next[1].stars = 2;
    model->apply(next);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    // The third argument of dataChanged is the list of changed roles. An empty list would mean
    // that all of them may have changed.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{model->roleOf("stars")});

    model->apply(next);
    EXPECT_EQ(changed.count(), 1) << "an equal snapshot announces nothing";
}

// Patches by key: one row replaced, inserted or removed, announced as exactly
// that, and a key the model lacks (or already has, for insert) changes nothing.
TEST(KeyedListModel, PatchesByKeyTouchOnlyTheirRow)
{
    auto model = makeModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->apply(rows(5));
    Announcements seen(model.get());
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy count(model.get(), &ListModelBase::countChanged);

    // replace: only the roles whose values moved
    EXPECT_TRUE(model->replace({"r2", "改过的", 3}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    auto roles = changed[0][2].value<QList<int>>();
    // Sorting makes the check independent of the order in which the model lists the roles. The
    // expected list matches only while title has a lower role number than stars.
    std::sort(roles.begin(), roles.end());
    EXPECT_EQ(roles, (QList<int>{model->roleOf("title"), model->roleOf("stars")}));
    // The result says that the key was found, not that something changed.
    EXPECT_TRUE(model->replace({"r2", "改过的", 3}));
    EXPECT_EQ(changed.count(), 1) << "an equal row announces nothing";

    // insert at a position, at the end, and clamped
    EXPECT_TRUE(model->insert({"n1", "新", 0}, 1));
    EXPECT_TRUE(model->insert({"n2", "尾", 0}));
    // Position 99 is past the end and is clamped to it, so n3 lands behind n2, which was appended
    // with the default position.
    EXPECT_TRUE(model->insert({"n3", "远", 0}, 99));
    EXPECT_EQ(seen.inserted, 3);
    EXPECT_EQ(count.count(), 3);

    // remove, then a patch on the rows that moved up still finds them
    EXPECT_TRUE(model->remove("r0"));
    EXPECT_EQ(seen.removed, 1);
    // Inserting n1 had moved r4 from 4 to 5, and removing r0 moved it back to 4. The title equals
    // the existing one, so the star count is the one value that differs.
    EXPECT_TRUE(model->replace({"r4", "第 4 条", 1}));
    EXPECT_EQ(model->data(model->index(model->indexOfKey("r4")), model->roleOf("stars")).toInt(), 1);

    // From r0 to r4, n1 goes in at 1, n2 and n3 go to the end, and r0 leaves, which puts n1 first.
    const std::vector<QString> expected{"n1", "r1", "r2", "r3", "r4", "n2", "n3"};
    EXPECT_EQ(keysOf(model->rows()), expected);

    // unknown keys and a repeated insert
    const auto before = model->rows();
    const int signalsBefore = seen.inserted + seen.removed + seen.changedRows;
    EXPECT_FALSE(model->replace({"nope", "x", 1}));
    EXPECT_FALSE(model->remove("nope"));
    // The key exists, so the insert is refused and r1 keeps its old title, which the comparison
    // with before confirms.
    EXPECT_FALSE(model->insert({"r1", "重复", 0}, 0));
    EXPECT_EQ(model->rows(), before);
    EXPECT_EQ(seen.inserted + seen.removed + seen.changedRows, signalsBefore);
    EXPECT_EQ(seen.resets + seen.layouts + seen.moves, 0);
}

// A row moved to a new place: one move, its changed roles, and every key
// still found where it now is.
TEST(KeyedListModel, MovingARowKeepsEveryKeyFound)
{
    auto model = makeModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->apply(rows(6));
    std::vector<NoteRow> expected = rows(6);
    Announcements seen(model.get());
    struct Case {
        const char *key;
        int to;
        int landing; // after clamping
    };
    // Each case starts from the order the last one left. The target is a place in the list with
    // the row already taken out, so 5 is the last of six. After r4 to 0, r4 to 5 and r1 to 3 the
    // order is r0, r2, r3, r1, r5, r4.
    for (const Case &c : {Case{"r4", 0, 0}, Case{"r4", 5, 5}, Case{"r1", 3, 3}, Case{"r3", 1, 1}, Case{"r0", 99, 5},
                          Case{"r2", -3, 0}, Case{"r5", 2, 2}}) {
        SCOPED_TRACE(c.key);
        const Announcements before = seen;
        auto it = std::find_if(expected.begin(), expected.end(), [&](const NoteRow &r) { return r.id == c.key; });
        NoteRow row = *it;
        // Worked out before the erase, which invalidates the iterator.
        const bool sameSpot = int(it - expected.begin()) == c.landing;
        expected.erase(it);
        // Makes the moved row differ in one role as well, so the move and the data change are both
        // expected from the same call.
        row.stars += 1;
        expected.insert(expected.begin() + c.landing, row);
        EXPECT_TRUE(model->move(row, c.to));
        EXPECT_EQ(keysOf(model->rows()), keysOf(expected));
        EXPECT_EQ(model->rows(), expected);
        EXPECT_EQ(seen.moves - before.moves, sameSpot ? 0 : 1);
        EXPECT_EQ(seen.changedRows - before.changedRows, 1);
        EXPECT_EQ(seen.inserted + seen.removed + seen.resets + seen.layouts, 0);
        // A move shifts the rows between the old and the new place by one, so all keys are looked
        // up and not just the moved one.
        for (int i = 0; i < int(expected.size()); ++i)
            EXPECT_EQ(model->indexOfKey(expected[std::size_t(i)].id), i);
    }
    EXPECT_FALSE(model->move({"nope", "x", 0}, 0));
}

// The key lookup follows a whole-list apply that moved rows.
TEST(KeyedListModel, PatchesByKeyAfterAReorderingApplyFindTheMovedRow)
{
    auto model = makeModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->apply(rows(4));
    // Looks a key up before the reordering, so positions remembered from this call would be wrong
    // after the next apply().
    EXPECT_EQ(model->indexOfKey("r3"), 3);
    auto next = rows(4);
    std::reverse(next.begin(), next.end());
    // The reversed order is r3, r2, r1, r0, so index 1 is r2. What is left puts r3 at 0 and r0
    // last.
    next.erase(next.begin() + 1); // r2 gone
    model->apply(next);
    EXPECT_EQ(model->indexOfKey("r3"), 0);
    EXPECT_EQ(model->indexOfKey("r2"), -1);
    EXPECT_TRUE(model->replace({"r0", "末", 0}));
    EXPECT_EQ(model->rows().back().title, "末");
}

// Plans checked by replaying them on the keys: the result is the new order,
// and the number of moves is the least (rows outside the longest kept run).
TEST(KeyedListModel, PlansTurnAnyOrderIntoAnyOtherWithFewMoves)
{
    struct Case {
        std::vector<QString> before, after;
        int moves;
    };
    // The expected moves are the rows shared by both lists minus the longest run already in order.
    // From a, b, c, d, e to a, e, c, d, b the run a, c, d stays, which leaves two moves. Removed
    // and inserted keys do not count: with b, x, a, y only a and b are shared, and one of them
    // moves.
    const std::vector<Case> cases = {
        {{}, {"a", "b"}, 0},
        {{"a", "b"}, {}, 0},
        {{"a", "b", "c", "d"}, {"d", "c", "b", "a"}, 3},
        {{"a", "b", "c"}, {"c", "a", "b"}, 1},
        {{"a", "b", "c"}, {"b", "x", "a", "y"}, 1},
        {{"a", "b", "c", "d", "e"}, {"a", "e", "c", "d", "b"}, 2},
        {{"a", "b"}, {"a", "b"}, 0},
    };
    for (const auto &c : cases) {
        std::vector<QString> model = c.before;
        int moves = 0;
        // Each edit's positions refer to the list as the edits before it left it, so they have to
        // be replayed in the order given.
        for (const auto &e : detail::planListEdits(c.before, c.after)) {
            switch (e.kind) {
            case detail::ListEdit::Remove:
                // Last is inclusive while erase() takes an end past the range, hence the + 1.
                model.erase(model.begin() + e.first, model.begin() + e.last + 1);
                break;
            case detail::ListEdit::Insert:
                // Source is an index into the new order, and the number of keys copied is the
                // length of the inclusive range first to last.
                model.insert(model.begin() + e.first, c.after.begin() + e.source,
                             c.after.begin() + e.source + (e.last - e.first + 1));
                break;
            case detail::ListEdit::Move: {
                ++moves;
                // The destination is counted with the row still in its old place, as in
                // QAbstractItemModel::beginMoveRows(). Values of first or first + 1 would leave
                // the row where it is, and Qt refuses such a move.
                ASSERT_NE(e.destination, e.first);
                ASSERT_NE(e.destination, e.first + 1);
                QString k = model[e.first];
                model.erase(model.begin() + e.first);
                // Once the row is erased, places behind it are one lower. Moving a from 0 to 3 in
                // a, b, c leaves b, c, and a goes in at 2, giving b, c, a.
                model.insert(model.begin() + (e.destination > e.first ? e.destination - 1 : e.destination), k);
                break;
            }
            }
        }
        EXPECT_EQ(model, c.after) << c.before.size() << " -> " << c.after.size();
        EXPECT_EQ(moves, c.moves);
    }
}

TEST(KeyedListModel, RepeatedKeysKeepTheirFirstRow)
{
    auto model = makeModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The third row repeats the key "a" and is dropped whole, so its title does not overwrite the
    // first one.
    model->apply({{"a", "一", 0}, {"b", "二", 0}, {"a", "重复", 0}});
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->rows()[0].title, "一");
}

TEST(KeyedListModel, AListViewKeepsItsScrollPositionAndDelegatesAcrossASilentRefresh)
{
    // Has to be set before the first window initialises its scene graph. The software backend lets
    // the test draw without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    auto model = makeModel();
    model->apply(rows(500));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
ListView {
    width: 300; height: 400
    property var rows
    model: rows
    delegate: Text {
        required property string title
        required property int stars
        width: ListView.view.width; height: 40
        text: title + " " + stars
        textFormat: Text.PlainText
    }
}
)",
                      QUrl::fromLocalFile("/virtual/List.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(300, 400);
    // Declared after the model, engine and window, so the view is destroyed before the things it
    // uses.
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{"rows", QVariant::fromValue(static_cast<QObject *>(model.get()))}}));
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *view = qobject_cast<QQuickItem *>(object.get());
    // Sets the visual parent only. Ownership stays with the unique_ptr above.
    view->setParentItem(window.contentItem());
    window.show();
    // Rows are 40 pixels high and the view 400, so with row 200 at the top, rows 200 to 209 fill
    // it and row 202 is visible.
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 200), Q_ARG(int, 0)); // ListView.Beginning
    QCoreApplication::processEvents();
    const double y = view->property("contentY").toDouble();
    QQuickItem *delegate = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate), Q_ARG(int, 202));
    // itemAtIndex gives null for a row without a delegate, and comparing null with null later
    // would prove nothing.
    ASSERT_TRUE(delegate);

    auto next = rows(500);
    next[202].stars = 4;            // a visible row changes
    // The removal and the append both lie below the visible rows, so row 202 keeps its index and
    // contentY has no reason to change.
    next.erase(next.begin() + 450); // far below
    next.push_back({"new", "新", 0});
    model->apply(next);
    QCoreApplication::processEvents();

    EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), y);
    QQuickItem *after = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, after), Q_ARG(int, 202));
    EXPECT_EQ(after, delegate) << "the same delegate object";
    // The text comes from a binding on stars, so the 4 shows that the role change reached the
    // delegate that was kept.
    EXPECT_EQ(after->property("text").toString(), "第 202 条 4");
}

} // namespace orvane::list_model_test
