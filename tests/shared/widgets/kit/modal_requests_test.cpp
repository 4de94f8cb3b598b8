/*
 * Opens each kind of declared modal on a navigator in a real window, closes it by mouse, key or
 * call, and checks that every opening answers once. The scene's QML handlers turn a request's
 * signals into counters on the navigator, which the tests read back as properties. Each step goes
 * open, settle, act, settle: the fixture's clock is moved by hand, so nothing timed by it finishes
 * until settle() runs. Items are looked up under the current route, so a lookup made while a modal
 * is on top sees that modal and not the page below.
 */
#include "navigator_scene.h"
#include "shared/widgets/route/orvane_modal_requests.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/manual_clock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Every kind of declared modal, as pages declare them, with counters of
// their answers kept by QML's own handlers.
const char *kModalScene = R"(
import QtQuick
import Orvane.Widgets

OrvaneNavigator {
    id: nav
    width: 400
    height: 800
    property int decisions: 0
    property int dismissals: 0
    property int closings: 0
    property var last: undefined
    function count(value: var) { nav.decisions += 1; nav.last = value }

    OrvaneDialog {
        objectName: "dialog"
        title: "邀请成员"
        ModalEntry { label: "稍后"; value: "later"; variant: "ghost" }
        ModalEntry { label: "发送"; value: "send"; variant: "primary"; shown: false }
        ModalEntry { label: "发送邀请"; value: "send"; variant: "primary" }
        onDecided: (value) => nav.count(value)
        onDismissed: nav.dismissals += 1
        onClosed: nav.closings += 1
    }
    OrvaneConfirm {
        objectName: "confirm"
        title: "删除？"
        confirmLabel: "删除"
        onDecided: (confirmed) => nav.count(confirmed)
        onDismissed: nav.dismissals += 1
        onClosed: nav.closings += 1
    }
    OrvaneTextInput {
        objectName: "text"
        title: "重命名"
        initialValue: "周会"
        onDecided: (text) => nav.count(text)
        onDismissed: nav.dismissals += 1
        onClosed: nav.closings += 1
    }
    OrvaneActionSheet {
        objectName: "sheet"
        title: "添加附件"
        items: nav.moreActions
        ModalEntry { value: "photo"; label: "拍照" }
        onDecided: (value) => nav.count(value)
        onDismissed: nav.dismissals += 1
        onClosed: nav.closings += 1
    }
    property var moreActions: [{ value: "file", label: "选择文件" }]
    OrvaneAnchoredMenu {
        objectName: "menu"
        ModalEntry { value: "copy"; label: "复制"; name: "menu-copy" }
        ModalEntry { value: "all"; label: "全部"; checked: true; section: "status"; name: "menu-all" }
        onDecided: (value) => nav.count(value)
        onDismissed: nav.dismissals += 1
        onClosed: nav.closings += 1
    }
    VurirePicker {
        objectName: "picker"
        current: "b"
        ModalEntry { key: "pick-a"; value: "a"; label: "A" }
        ModalEntry { key: "pick-b"; value: "b"; label: "B" }
        onDecided: (value) => nav.count(value)
        onDismissed: nav.dismissals += 1
        onClosed: nav.closings += 1
    }
    OrvaneBottomSheet {
        objectName: "bottom"
        content: Component {
            VurireSheet {
                objectName: "bottom-sheet-content"
                property string greeting: ""
                title: greeting
            }
        }
        ModalProperty { name: "greeting"; value: "你好" }
        onDecided: (value) => nav.count(value)
        onDismissed: nav.dismissals += 1
        onClosed: nav.closings += 1
    }

    initialPage: Component {
        Item {
            Item {
                objectName: "anchor"
                x: 40
                y: 300
                width: 80
                height: 32
            }
        }
    }
}
)";

// Public: the cases' lambdas reach the fixture through a reference.
class ModalRequestsTest : public ::testing::Test {
public:
    // The graphics API has to be chosen before the first QQuickWindow exists, so this runs once
    // ahead of every SetUp.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        scene.open(kModalScene, QStringLiteral("modal-requests-test.qml"), Brightness::light);
        // A failed ASSERT inside open() returns from open() alone. Without this check SetUp would
        // go on with a null navigator.
        if (HasFatalFailure())
            return;
        nav = scene.nav;
        window = scene.window.get();
        settle();
    }
    void TearDown() override { scene.close(); }
    // Moves the clock first, then runs the events which that posted. The tests spend no real time
    // waiting here.
    void settle(qint64 ms = 900)
    {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // Walks depth first, a parent before its children, so matches come out in child order.
    // isVisible() is the effective visibility: whatever lies under a hidden item is left out too.
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
    {
        if (item->objectName() == name && item->isVisible())
            out << item;
        for (QQuickItem *child : item->childItems())
            collect(child, name, out);
    }
    QList<QQuickItem *> findAll(const QString &name) const
    {
        QList<QQuickItem *> out;
        if (nav->currentRoute())
            collect(nav->currentRoute(), name, out);
        return out;
    }
    // value(0) gives null on an empty list, so a missing item comes back as null instead of an
    // out-of-range access.
    QQuickItem *find(const QString &name) const { return findAll(name).value(0); }
    // The visible row whose label is `label`, by the rows' accessible labels.
    QQuickItem *rowLabelled(const QString &rowName, const QString &label) const
    {
        for (QQuickItem *row : findAll(rowName))
            if (row->property("label").toString() == label)
                return row;
        return nullptr;
    }
    // A visible item showing `text` (a button's label).
    QQuickItem *withText(const QString &text) const
    {
        // An explicit stack: the last child is looked at first, so of several matches a later
        // sibling wins over an earlier one. A null current route is dropped by the check in the
        // loop.
        QList<QQuickItem *> below{nav->currentRoute()};
        while (!below.isEmpty()) {
            QQuickItem *item = below.takeLast();
            if (!item || !item->isVisible())
                continue;
            // The whole text must match: searching for "删除" passes over the confirm dialog's title
            // "删除？" and finds the button. Items without width are passed over as well, though
            // their children are still searched.
            if (item->property("text").toString() == text && item->width() > 0)
                return item;
            below << item->childItems();
        }
        return nullptr;
    }
    void click(QQuickItem *item)
    {
        // On null this ends click() alone; the failure is recorded and the calling test runs on.
        ASSERT_TRUE(item);
        // The click goes to the item's centre through the window, so an item lying over it would
        // receive the click instead.
        const QPointF c = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
        QCoreApplication::processEvents();
    }
    OrvaneModalRequest *request(const char *name) const
    {
        return nav->findChild<OrvaneModalRequest *>(QString::fromLatin1(name));
    }
    // Calls open() by name through the meta-object system. If the call can't be made, opened keeps
    // its false and the caller's assertion fails.
    bool open(OrvaneModalRequest *r)
    {
        bool opened = false;
        // The anchor belongs to the initial page, so it is taken from route 0 and is found even
        // when a modal already stands above. Every kind gets it, not just the menu.
        QQuickItem *anchor = nav->routeAt(0)->findChild<QQuickItem *>(QStringLiteral("anchor"));
        QMetaObject::invokeMethod(r, "open", Q_RETURN_ARG(bool, opened), Q_ARG(QQuickItem *, anchor));
        return opened;
    }
    int counter(const char *name) const { return nav->property(name).toInt(); }

    // Declared before the scene so that it outlives it when the fixture is destroyed.
    test::ManualClock clock;
    test::NavigatorScene scene;
    // Borrowed copies of the scene's pointers; both dangle after scene.close().
    OrvaneNavigator *nav = nullptr;
    QQuickWindow *window = nullptr;
};

// How a modal is closed, and what it must answer: the decision's value, or a
// dismissal; either way exactly once, and nothing more after it is gone.
TEST_F(ModalRequestsTest, EachModalAnswersOnceByDecisionOrDismissal)
{
    // The trace below prints these as numbers: Decide is 0, Barrier 1, Escape 2, CloseButton 3 and
    // Unasked 4.
    enum class Close { Decide, Barrier, Escape, CloseButton, Unasked };
    struct Case {
        const char *request;
        Close how;
        // A function rather than an item, because the item exists only once the modal is open. It
        // stays empty for Escape and Unasked, whose branches must not call it: an empty
        // std::function throws.
        std::function<QQuickItem *(ModalRequestsTest &)> target; // what a decision taps
        QVariant value;
    };
    // The lambdas keep bare pointers, which is enough for string literals as they live as long as
    // the program. Labels are decoded as UTF-8 because they are Chinese.
    const auto row = [](const char *rowName, const char *label) {
        return [rowName, label](ModalRequestsTest &t) {
            return t.rowLabelled(QString::fromLatin1(rowName), QString::fromUtf8(label));
        };
    };
    const auto named = [](const char *name) {
        return [name](ModalRequestsTest &t) { return t.find(QString::fromLatin1(name)); };
    };
    const auto barrier = [](const char *name) {
        return [name](ModalRequestsTest &t) { return t.find(QString::fromLatin1(name)); };
    };
    const auto text = [](const char *label) {
        return [label](ModalRequestsTest &t) { return t.withText(QString::fromUtf8(label)); };
    };
    // Stands for "no barrier item to look up": returning the route itself makes the Barrier branch
    // click the window's corner.
    const auto corner = [](ModalRequestsTest &t) -> QQuickItem * { return t.nav->currentRoute(); };
    // The value is compared for Decide only. The text dialog's "周会" is its initialValue, confirmed
    // without typing, and the confirm dialog answers with a plain true.
    const Case cases[] = {
        {"dialog", Close::Decide, text("发送邀请"), QStringLiteral("send")},
        {"dialog", Close::Barrier, barrier("dialog-barrier"), {}},
        {"dialog", Close::CloseButton, named("dialog-close"), {}},
        {"dialog", Close::Escape, nullptr, {}},
        {"confirm", Close::Escape, nullptr, {}},
        {"text", Close::Escape, nullptr, {}},
        {"sheet", Close::Escape, nullptr, {}},
        {"menu", Close::Escape, nullptr, {}},
        {"picker", Close::Escape, nullptr, {}},
        {"bottom", Close::Escape, nullptr, {}},
        {"confirm", Close::Decide, text("删除"), true},
        {"confirm", Close::Barrier, barrier("dialog-barrier"), {}},
        {"confirm", Close::Unasked, nullptr, {}},
        {"text", Close::Decide, named("text-input-dialog-confirm"), QStringLiteral("周会")},
        {"text", Close::Barrier, barrier("dialog-barrier"), {}},
        {"sheet", Close::Decide, row("action-sheet-row", "选择文件"), QStringLiteral("file")},
        {"sheet", Close::CloseButton, named("action-sheet-cancel"), {}},
        {"sheet", Close::Barrier, corner, {}},
        {"menu", Close::Decide, named("menu-all"), QStringLiteral("all")},
        {"menu", Close::Barrier, corner, {}},
        {"picker", Close::Decide, named("pick-a"), QStringLiteral("a")},
        {"picker", Close::Barrier, barrier("sheet-barrier"), {}},
        {"bottom", Close::Barrier, barrier("sheet-barrier"), {}},
        {"bottom", Close::Unasked, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.request) + " closed by " + std::to_string(int(c.how)));
        OrvaneModalRequest *r = request(c.request);
        ASSERT_TRUE(r);
        // The counters add up over all cases in the one scene, so each case compares with its own
        // starting values.
        const int decisions = counter("decisions"), dismissals = counter("dismissals"), closings = counter("closings");
        const int depth = nav->depth();
        ASSERT_TRUE(open(r));
        settle();
        ASSERT_EQ(nav->depth(), depth + 1);
        EXPECT_TRUE(r->isActive());

        switch (c.how) {
        case Close::Decide:
        case Close::CloseButton:
            click(c.target(*this));
            break;
        case Close::Barrier: {
            QQuickItem *b = c.target(*this);
            ASSERT_TRUE(b);
            // For the route the click lands at window point (5, 5); for a named barrier, at that
            // item's own (5, 5) mapped to the scene. Being near a corner, it keeps clear of the
            // modal's content in the middle or at the bottom.
            QTest::mouseClick(window, Qt::LeftButton, {},
                              b == nav->currentRoute() ? QPoint(5, 5) : b->mapToScene({5, 5}).toPoint());
            QCoreApplication::processEvents();
            break;
        }
        case Close::Escape:
            // Wherever the keys are inside the modal (a text field takes them
            // in the text dialog), Escape closes it as the barrier does.
            QTest::keyClick(window, Qt::Key_Escape);
            QCoreApplication::processEvents();
            break;
        case Close::Unasked:
            // Closed by code with no input at all, which must still count as a dismissal.
            r->dismiss();
            break;
        }
        settle();
        // A second tap on where the barrier was reaches the page, not the modal.
        QTest::mouseClick(window, Qt::LeftButton, {}, {5, 5});
        // Lets any late effect of the extra tap arrive, so that a second answer would show in the
        // counts below.
        settle();

        EXPECT_EQ(nav->depth(), depth);
        EXPECT_FALSE(r->isActive());
        // Closing is counted on both paths, whether the modal decided or was dismissed.
        EXPECT_EQ(counter("closings"), closings + 1);
        if (c.how == Close::Decide) {
            EXPECT_EQ(counter("decisions"), decisions + 1);
            EXPECT_EQ(counter("dismissals"), dismissals);
            // Read on this path only: a dismissal never writes last, which then still holds an
            // earlier case's value.
            EXPECT_EQ(nav->property("last"), c.value);
        } else {
            EXPECT_EQ(counter("decisions"), decisions);
            EXPECT_EQ(counter("dismissals"), dismissals + 1);
        }
    }
}

// Opened again while open (a page over its own kind): each opening answers once.
TEST_F(ModalRequestsTest, EachOpeningOfOneRequestAnswersOnce)
{
    OrvaneModalRequest *r = request("sheet");
    const int depth = nav->depth();
    ASSERT_TRUE(open(r));
    settle();
    // The first sheet is not closed, so the same request now has two modals on the stack and the
    // depth grows by 2.
    ASSERT_TRUE(open(r));
    settle();
    ASSERT_EQ(nav->depth(), depth + 2);
    // The lookup covers the current route alone, so this taps the row of the second opening.
    click(rowLabelled(QStringLiteral("action-sheet-row"), QStringLiteral("拍照")));
    settle();
    EXPECT_EQ(counter("decisions"), 1);
    EXPECT_TRUE(r->isActive()) << "the first opening is still up";
    r->dismiss();
    settle();
    EXPECT_EQ(nav->depth(), depth);
    EXPECT_FALSE(r->isActive());
    EXPECT_EQ(counter("decisions"), 1);
    EXPECT_EQ(counter("dismissals"), 1);
    // Two openings, two closings: one came with the decision and one with the dismissal.
    EXPECT_EQ(counter("closings"), 2);
}

TEST_F(ModalRequestsTest, DeclaredEntriesAndPropertiesReachTheViews)
{
    ASSERT_TRUE(open(request("sheet")));
    settle();
    QStringList labels;
    for (QQuickItem *row : findAll(QStringLiteral("action-sheet-row")))
        labels << row->property("label").toString();
    // The scene writes `items` above its ModalEntry, yet the entry comes first, so the order
    // doesn't follow the order of writing.
    EXPECT_EQ(labels, QStringList({QStringLiteral("拍照"), QStringLiteral("选择文件")}))
        << "declared entries first, then the controller's items";
    // Closed and settled before the next request opens, so that the next lookups and depth start
    // from the page.
    request("sheet")->dismiss();
    settle();

    ASSERT_TRUE(open(request("bottom")));
    settle();
    QQuickItem *content = find(QStringLiteral("bottom-sheet-content"));
    ASSERT_TRUE(content);
    // The content declares greeting as an empty string, so this text can only have come from the
    // ModalProperty.
    EXPECT_EQ(content->property("greeting").toString(), QStringLiteral("你好"));
    // The barrier's dim, as the kit sets it and as a sheet asks for it.
    const auto dim = [&] {
        // Reads the opacity of the barrier's first child. A missing barrier or child gives -1,
        // outside any opacity, so the comparison fails instead of a null being followed.
        QQuickItem *barrier = find(QStringLiteral("sheet-barrier"));
        return barrier && !barrier->childItems().isEmpty() ? barrier->childItems().first()->opacity() : -1.0;
    };
    EXPECT_NEAR(dim(), 0.32, 1e-6);
    request("bottom")->dismiss();
    settle();
    // Set while the sheet is closed, so the new value is checked on a fresh opening.
    request("bottom")->setProperty("barrierOpacity", 0.34);
    ASSERT_TRUE(open(request("bottom")));
    settle();
    EXPECT_NEAR(dim(), 0.34, 1e-6);
    request("bottom")->dismiss();
    settle();
}

TEST_F(ModalRequestsTest, AModalTornDownWithItsNavigatorAnswersOnce)
{
    // A request that outlives the navigator its modal stands on.
    OrvaneConfirmRequest outside;
    // The navigator itself is passed as the item. The call's result is not read here; isActive()
    // below shows that it opened.
    QMetaObject::invokeMethod(&outside, "open", Q_ARG(QQuickItem *, nav));
    settle();
    ASSERT_TRUE(outside.isActive());
    // The spies are attached after the opening, so they count only what the teardown emits.
    QSignalSpy outsideDismissed(&outside, &OrvaneModalRequest::dismissed);
    QSignalSpy outsideDecided(&outside, &OrvaneConfirmRequest::decided);
    // No settle follows, so the dismissal has to be emitted during the close itself. TearDown
    // closes the scene again, which deletes nothing more because its pointers are already null.
    scene.close();
    EXPECT_EQ(outsideDismissed.count(), 1);
    EXPECT_EQ(outsideDecided.count(), 0);
    EXPECT_FALSE(outside.isActive());
}

} // namespace
} // namespace orvane
