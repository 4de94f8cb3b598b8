// The kit's page host on a bound page: the body comes once the controller is
// there and not before, reaches the page's ids, gets its required controller,
// follows another controller, and goes when the controller goes; a slot's
// host takes its body's own size.
#include "shared/widgets/page_host/kit_page_host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// A page as the features write one: bound, a handle's stand-in (`controller`)
// and a body whose required controller the page passes in.
const char *kPage = R"(
pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets

Item {
    id: page
    width: 300
    height: 200
    property QtObject controller: null
    property string note: "the page's own"
    property int built: 0
    property int gone: 0

    component Body: Item {
        required property QtObject controller
        property string seen: ""
    }

    KitPageHost {
        objectName: "host"
        anchors.fill: parent
        ready: !!page.controller
        Body {
            objectName: "body"
            controller: page.controller
            seen: page.note
            Component.onCompleted: page.built++
            Component.onDestruction: page.gone++
        }
    }
    // A widget's host: no size of its own, as large as its body.
    property real rowHeight: 40
    KitPageHost {
        objectName: "widget"
        ready: !!page.controller
        Body {
            controller: page.controller
            implicitWidth: 120
            implicitHeight: page.rowHeight
        }
    }
    // A row's slot: sized by its body's own width and height, as a Loader
    // without a size of its own, and handed a bound component of the page.
    property real glyphSize: 22
    property Component glyph: Component {
        Item {
            objectName: "glyph"
            width: page.glyphSize
            height: page.glyphSize + 4
            property string seen: page.note
        }
    }
    KitPageHost {
        objectName: "slot"
        followsBody: true
        ready: !!page.controller
        body: page.glyph
    }
    // A body that leaves its required controller unset.
    KitPageHost {
        objectName: "unset"
        ready: !!page.controller
        Body {}
    }
}
)";

// The page carries four hosts that hang on one `controller` property, so a single `setController`
// call turns them all on or off. `host` serves for the body's life, the others for sizes and for
// the refused body.
class KitPageHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kPage, QUrl(QStringLiteral("page-host-test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        page.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(page);
        host = page->findChild<KitPageHost *>(QStringLiteral("host"));
        unset = page->findChild<KitPageHost *>(QStringLiteral("unset"));
        ASSERT_TRUE(host && unset);
        controllerA.setObjectName(QStringLiteral("a"));
        controllerB.setObjectName(QStringLiteral("b"));
    }

    // A null argument goes in as a null `QObject *`, which makes `ready` false and takes the
    // bodies away.
    void setController(QObject *controller) { page->setProperty("controller", QVariant::fromValue(controller)); }
    // `built` and `gone` are counted by the body of the main host alone; the bodies of the other
    // three add nothing to them.
    int count(const char *name) const { return page->property(name).toInt(); }
    // Lets the bodies dropped this turn be deleted.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Members are destroyed in reverse order: the page first, then the controllers, the engine
    // last, so the page does not outlive what its bindings and bodies use.
    QQmlEngine engine;
    QObject controllerA, controllerB, controllerC;
    std::unique_ptr<QQuickItem> page;
    KitPageHost *host = nullptr;
    KitPageHost *unset = nullptr;
};

TEST_F(KitPageHostTest, BuildsTheBoundBodyOnceTheControllerIsThereAndFillsTheHost)
{
    EXPECT_EQ(host->item(), nullptr) << "no body before the controller";
    EXPECT_EQ(count("built"), 0);

    // Nothing is settled between this and the checks: the body has to be there as soon as the
    // property is set.
    setController(&controllerA);
    QQuickItem *body = host->item();
    ASSERT_TRUE(body);
    EXPECT_EQ(count("built"), 1);
    EXPECT_EQ(body->objectName(), "body");
    EXPECT_EQ(body->property("controller").value<QObject *>(), &controllerA) << "the required controller, passed in";
    EXPECT_EQ(body->property("seen").toString(), "the page's own") << "a bound body reaches the page's ids";
    // Both parents matter: the item parent places and draws the body inside the host, the object
    // parent ties its lifetime to the host.
    EXPECT_EQ(body->parentItem(), host);
    EXPECT_EQ(body->parent(), host);
    EXPECT_EQ(body->size(), QSizeF(300, 200));
    // The host is anchored to the page, so resizing the page resizes the host, which must pass the
    // new size on.
    page->setSize({480, 320});
    EXPECT_EQ(body->size(), QSizeF(480, 320)) << "the body follows the host's size";
    EXPECT_TRUE(host->isFocusScope()) << "like a Loader: `focus` on the host hands the body the focus";
}

TEST_F(KitPageHostTest, FollowsAnotherControllerAndRebuildsAfterTheControllerWent)
{
    setController(&controllerA);
    // The QPointer turns null when the body is deleted, which tells a body merely taken out of its
    // host from one that is gone.
    QPointer<QQuickItem> first = host->item();
    ASSERT_TRUE(first);

    // Another key's controller straight away: the same body, bound to the new one.
    setController(&controllerB);
    // `ready` stays true from one controller to the next, so nothing is rebuilt; the body's own
    // `controller` binding brings the new one in.
    EXPECT_EQ(host->item(), first.data());
    EXPECT_EQ(first->property("controller").value<QObject *>(), &controllerB);
    EXPECT_EQ(count("built"), 1);

    // The controller goes: the body leaves at once and is deleted after the turn.
    setController(nullptr);
    EXPECT_EQ(host->item(), nullptr);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parentItem(), nullptr);
    // Runs the deferred deletion by hand, as no event loop is running in the test; up to here the
    // old body still exists, hidden and without a parent item.
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(count("gone"), 1);

    // A controller again: a new body.
    setController(&controllerC);
    ASSERT_TRUE(host->item());
    EXPECT_EQ(host->item()->property("controller").value<QObject *>(), &controllerC);
    EXPECT_EQ(count("built"), 2);

    // The page goes with its body.
    QPointer<QQuickItem> second = host->item();
    // No `settle` is needed here: destroying the page deletes its children directly, the host and
    // its body among them.
    page.reset();
    EXPECT_TRUE(second.isNull());
}

TEST_F(KitPageHostTest, AHostWithoutASizeOfItsOwnTakesItsBodys)
{
    auto *widget = page->findChild<KitPageHost *>(QStringLiteral("widget"));
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->size(), QSizeF(0, 0));
    setController(&controllerA);
    ASSERT_TRUE(widget->item());
    // The body sets only an implicit size, 120 by 40, and the host takes it over as its own.
    EXPECT_EQ(widget->size(), QSizeF(120, 40));
    EXPECT_EQ(widget->item()->size(), QSizeF(120, 40));
    // A later change travels the same way, from `rowHeight` through the body's implicit height to
    // the host.
    page->setProperty("rowHeight", 64);
    EXPECT_EQ(widget->height(), 64);
    EXPECT_EQ(widget->item()->height(), 64);
    setController(nullptr);
    EXPECT_EQ(widget->size(), QSizeF(0, 0)) << "nothing to show, no room taken";
    settle();
}

TEST_F(KitPageHostTest, ASlotFollowsItsBodysOwnSizeAndLeavesItAlone)
{
    auto *slot = page->findChild<KitPageHost *>(QStringLiteral("slot"));
    ASSERT_TRUE(slot);
    setController(&controllerA);
    QQuickItem *glyph = slot->item();
    ASSERT_TRUE(glyph) << "a bound component handed in is made";
    EXPECT_EQ(glyph->property("seen").toString(), "the page's own");
    // The height is `glyphSize + 4`: 22 gives 26, and the 30 set below gives 34. The size has to
    // come from the body's own bindings, with the host just following it.
    EXPECT_EQ(glyph->size(), QSizeF(22, 26)) << "the body keeps the size it set, with no implicit size";
    EXPECT_EQ(slot->size(), QSizeF(22, 26));
    page->setProperty("glyphSize", 30);
    EXPECT_EQ(glyph->size(), QSizeF(30, 34)) << "the body's own bindings still hold";
    EXPECT_EQ(slot->size(), QSizeF(30, 34));
    setController(nullptr);
    EXPECT_EQ(slot->size(), QSizeF(0, 0));
    settle();
}

TEST_F(KitPageHostTest, RefusesABodyWhoseRequiredControllerIsUnset)
{
    // `ready` turns true for this host as well, but `Body` declares `controller` as required and
    // nothing here sets it, so no body can be made.
    setController(&controllerA);
    EXPECT_EQ(unset->item(), nullptr) << "as a Loader refuses it";
    ASSERT_TRUE(host->item()) << "the other host is not disturbed";
    // Going through null to another controller makes the host try again, and the second attempt
    // has to be refused like the first.
    setController(nullptr);
    setController(&controllerB);
    EXPECT_EQ(unset->item(), nullptr);
    settle();
}

} // namespace
} // namespace orvane
