/*
 * Checks when a backdrop paints its background, when it shows the animated ocean, and how items
 * learn that a backdrop lies above them. A process-wide mode decides where the ocean shows, and
 * existing items must follow a change of it at once. Most cases build the same stack of
 * application, shell, page and content, then change the mode, the palette or the parents and look
 * at the item tree. The last case asks the same question from QML, where bindings have to update
 * when an ancestor moves.
 */
#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/ascii_ocean/ascii_ocean.h"
#include "shared/widgets/backdrop/orvane_backdrop.h"
#include "shared/widgets/widget_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace orvane {
namespace {

class BackdropTest : public test::WidgetTest {
protected:
    // The mode outlives the test, so it is put back to off for the next one, before the base
    // fixture is taken down.
    void TearDown() override
    {
        ambientBackdropMode().set(AmbientBackdropMode::off);
        WidgetTest::TearDown();
    }
};

// The application's backdrop, the home shell's ocean layer inside it, and a
// pushed page on its own route backdrop, as the app frame stacks them.
struct Screen {
    // The parent links are visual only and pass no ownership. The app backdrop never gets
    // setOcean(true), which makes it the control case: it paints in each mode but shows no ocean.
    explicit Screen(QQuickItem *root)
    {
        app.setParentItem(root);
        app.setSize({400, 300});
        shell.setParentItem(&app);
        shell.setSize({400, 300});
        tabs.setParentItem(&shell);
        page.setParentItem(&app);
        page.setOcean(true);
        page.setSize({400, 300});
        content.setParentItem(&page);
    }
    // Parents are declared before their children, so the children are destroyed first and no item
    // loses its parent while still in use.
    OrvaneBackdrop app;
    AmbientOceanLayer shell;
    QQuickItem tabs;
    OrvaneBackdrop page;
    QQuickItem content;
};

TEST_F(BackdropTest, ModeDecidesWhereTheOceanShows)
{
    struct Case {
        AmbientBackdropMode::Value mode;
        bool shell;
        bool page;
    };
    const Case cases[] = {
        {AmbientBackdropMode::off, false, false},
        {AmbientBackdropMode::home, true, false},
        {AmbientBackdropMode::all, true, true},
    };
    Screen s(window->contentItem());
    // One Screen serves all the modes, so the items must react to the change itself and not just
    // read the mode when they are built.
    for (const auto &c : cases) {
        ambientBackdropMode().set(c.mode);
        EXPECT_EQ(s.shell.isOceanShown(), c.shell) << c.mode;
        EXPECT_EQ(s.page.isOceanShown(), c.page) << c.mode;
        EXPECT_FALSE(s.app.isOceanShown()) << c.mode; // ocean false never shows it
        EXPECT_TRUE(s.app.isPainting());
        EXPECT_TRUE(s.page.isPainting()); // a route backdrop always paints
    }
}

TEST_F(BackdropTest, SwitchingModeAddsAndRemovesTheOceanBelowTheSamePage)
{
    Screen s(window->contentItem());
    ambientBackdropMode().set(AmbientBackdropMode::all);
    ASSERT_TRUE(s.page.isOceanShown());
    // The content was a child before the ocean was made, so appending the ocean would paint it on
    // top. It must be inserted at the front, because siblings of equal z are painted in child
    // order.
    AsciiOcean *ocean = s.page.oceanItem();
    // Below the content, filling the page, dark with the palette.
    EXPECT_EQ(s.page.childItems().first(), ocean);
    EXPECT_EQ(ocean->size(), QSizeF(400, 300));
    EXPECT_FALSE(ocean->dark());
    // The ocean fills the whole page, so it takes no mouse buttons and leaves clicks to the items
    // around it.
    EXPECT_EQ(ocean->acceptedMouseButtons(), Qt::NoButton);

    usePalette(Brightness::dark);
    EXPECT_TRUE(ocean->dark());
    EXPECT_EQ(s.page.backgroundColor(), QColor::fromRgba(0xFF0F1115));
    s.page.setSize({500, 320});
    EXPECT_EQ(ocean->size(), QSizeF(500, 320));

    // Switching off takes the ocean out of the page, so the ocean pointer must not be used from
    // here on. The checks after switching back on ask oceanItem() again.
    ambientBackdropMode().set(AmbientBackdropMode::off);
    EXPECT_FALSE(s.page.isOceanShown());
    // The page itself was not rebuilt.
    ASSERT_EQ(s.page.childItems().size(), 1);
    EXPECT_EQ(s.page.childItems().first(), &s.content);

    ambientBackdropMode().set(AmbientBackdropMode::all);
    EXPECT_EQ(s.page.childItems().first(), s.page.oceanItem());
    EXPECT_EQ(s.page.childItems().last(), &s.content);
}

TEST_F(BackdropTest, NestedPlainBackdropsCollapse)
{
    Screen s(window->contentItem());
    OrvaneBackdrop scaffold; // a scaffold's own backdrop inside the page
    scaffold.setParentItem(&s.content);
    EXPECT_FALSE(scaffold.isPainting());
    // Only ancestors count, not the item itself: the scaffold has the page above it, while the app
    // backdrop has just the window's content item.
    EXPECT_TRUE(OrvaneBackdrop::isProvided(&scaffold));
    EXPECT_FALSE(OrvaneBackdrop::isProvided(&s.app));

    // On its own it paints the palette background.
    scaffold.setParentItem(window->contentItem());
    EXPECT_TRUE(scaffold.isPainting());
    EXPECT_EQ(scaffold.backgroundColor(), QColor::fromRgba(0xFFF4F5F8));
    // Moving an ancestor into a backdrop is noticed too.
    QQuickItem holder;
    scaffold.setParentItem(&holder);
    EXPECT_TRUE(scaffold.isPainting());
    // The scaffold's own parent stays the same here; only the holder moves. Watching the direct
    // parent alone would miss this change.
    holder.setParentItem(&s.content);
    EXPECT_FALSE(scaffold.isPainting());
    // The holder is declared after the scaffold and is destroyed first, so the scaffold is
    // detached while both are alive.
    scaffold.setParentItem(nullptr);
}

TEST_F(BackdropTest, QmlAsksWhetherABackdropIsAbove)
{
    // The engine is declared first so that it outlives the component and the objects created from
    // it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The aliases make the inner ids reachable from C++. The item "later" starts outside and comes
    // under the backdrop only when move() gives its holder a new parent, so its binding must be
    // evaluated again.
    component.setData(R"(import QtQuick
import Orvane.Widgets
Item {
    property alias inner: inner
    property alias outside: outside
    property alias later: later
    OrvaneBackdrop {
        id: backdrop
        ocean: true
        Item { id: inner; property bool covered: OrvaneBackdrop.isProvided }
    }
    Item { id: outside; property bool covered: OrvaneBackdrop.isProvided }
    Item { id: holder; Item { id: later; property bool covered: OrvaneBackdrop.isProvided } }
    function move() { holder.parent = backdrop }
})",
                      QUrl("qrc:/backdrop.qml"));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // Follows an alias of the root to the item and reads its covered property. The name must be
    // one of the three aliases, since the object pointer is not checked for null.
    auto covered = [&](const char *name) {
        return root->property(name).value<QObject *>()->property("covered").toBool();
    };
    EXPECT_TRUE(covered("inner"));
    EXPECT_FALSE(covered("outside"));
    EXPECT_FALSE(covered("later"));
    // The object lives in this thread, so the call runs directly and the move is complete before
    // the next check.
    QMetaObject::invokeMethod(root.get(), "move");
    EXPECT_TRUE(covered("later"));
}

} // namespace
} // namespace orvane
