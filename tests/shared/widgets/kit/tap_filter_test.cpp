// The tap filter of kit controls: a control inside a pane's navigator is
// covered by a dialog of the window's root navigator, and by a page pushed
// over it in its own pane; with neither it takes taps.

#include "navigator_scene.h"
#include "shared/widgets/buttons/tap_filter.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// The pane's navigator sits inside a page of the outer one, so the control can be covered at two
// levels: by a route of the outer navigator or by one of the pane.
const char *kPaneScene = R"(
import QtQuick
import Orvane.Widgets
OrvaneNavigator {
    width: 400
    height: 800
    initialPage: Component {
        Item {
            OrvaneNavigator {
                objectName: "pane"
                anchors.fill: parent
                initialPage: Component {
                    Item {
                        Item { id: control; objectName: "control"; width: 40; height: 40 }
                        TapFilter { objectName: "filter"; target: control }
                    }
                }
            }
        }
    }
}
)";

TEST(TapFilterTest, APaneControlIsCoveredByARootDialogAndByAPageOverIt)
{
    test::NavigatorScene scene;
    scene.open(kPaneScene, QStringLiteral("qrc:/tap-filter/PaneScene.qml"), Brightness::light);
    QQuickItem *control = nullptr;
    TapFilter *filter = nullptr;
    // The pages are built from components, so both objects are looked up again until they exist.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        control = scene.nav->findChild<QQuickItem *>(QStringLiteral("control"));
        filter = scene.nav->findChild<TapFilter *>(QStringLiteral("filter"));
        return control && filter;
    }));
    auto *pane = scene.nav->findChild<OrvaneNavigator *>(QStringLiteral("pane"));
    ASSERT_TRUE(pane);
    EXPECT_FALSE(filter->onCoveredRoute());

    OrvaneModals modals;
    // The dialog is asked for from a control inside the pane, yet the outer depth goes from 1 to 2
    // and the pane's stays 1. A filter that looked only at its nearest navigator would miss it.
    modals.showOrvaneConfirm(control, {{QStringLiteral("title"), QStringLiteral("删除？")}});
    ASSERT_EQ(scene.nav->depth(), 2) << "the dialog goes to the root navigator";
    EXPECT_EQ(pane->depth(), 1);
    EXPECT_TRUE(filter->onCoveredRoute());
    EXPECT_FALSE(filter->accept());
    scene.nav->popModals();
    // The filter must be uncovered again before the next step, so that the second covered result
    // can come only from the page pushed in the pane.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.nav->depth() == 1; }));
    EXPECT_FALSE(filter->onCoveredRoute());

    QQmlComponent page(scene.engine.get());
    page.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("qrc:/tap-filter/Page.qml")));
    pane->orvaneRoute(&page, QStringLiteral("over"));
    ASSERT_EQ(pane->depth(), 2);
    EXPECT_TRUE(filter->onCoveredRoute());
    // Locals are destroyed in reverse order, page before scene, so the scene is closed here while
    // the component still exists.
    scene.close();
}

} // namespace
} // namespace orvane
