// The kit's typed helpers behind its QML: a pressable's implicit size from
// its content, a grouped section's dividers, and the gallery's demos by name.
#include "shared/widgets/gallery/gallery_demo.h"
#include "shared/widgets/rules/item_implicit_size.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// Builds small QML snippets in a fresh engine per test and checks the resulting items through
// their properties, child geometry and signal counters. The fixture compiles a snippet from memory
// and hands its root to the test, which owns it. One case skips QML and drives ItemImplicitSize
// directly. Only the divider case shows a window, since its rows get their positions during
// polishing.
class KitTypedHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { engine.addImportPath(QStringLiteral("qrc:/")); }
    std::unique_ptr<QQuickItem> create(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Orvane.Widgets\n" + qml,
                          QUrl(QStringLiteral("qrc:/kit_typed_helpers_test/T.qml")));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        // ASSERT_TRUE would need a void function, so a failure is only recorded here and the
        // caller gets null.
        EXPECT_TRUE(item) << component.errorString().toStdString();
        return item;
    }
    // The rows' tops the dividers mark (a divider sits half a pixel above its row).
    static QList<double> dividerTops(QQuickItem *section)
    {
        QList<double> tops;
        // A named std::function lets the lambda call itself to reach dividers at any depth.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->objectName() == QLatin1String("grouped-section-divider"))
                    tops << child->y() + 0.5;
                walk(child);
            }
        };
        walk(section);
        // Child order need not follow screen order, and callers compare the whole list.
        std::sort(tops.begin(), tops.end());
        return tops;
    }

    // As a fixture member it outlives the items, which are locals of the test body.
    QQmlEngine engine;
};

TEST_F(KitTypedHelpersTest, APressableTakesItsFirstContentsImplicitSizeAndFollowsIt)
{
    // The larger second item would show up as 500 if the size came from all the children.
    auto pressable = create(R"(Pressable {
        property alias boxWidth: box.implicitWidth
        Item { id: box; implicitWidth: 80; implicitHeight: 24 }
        Item { implicitWidth: 500; implicitHeight: 500 }
    })");
    ASSERT_TRUE(pressable);
    EXPECT_EQ(pressable->implicitWidth(), 80);
    EXPECT_EQ(pressable->implicitHeight(), 24);
    pressable->setProperty("boxWidth", 120);
    EXPECT_EQ(pressable->implicitWidth(), 120);

    EXPECT_EQ(create("Pressable {}")->implicitWidth(), 0);
}

TEST(ItemImplicitSize, ReadsZeroWithoutTheItemAndOnceItHasGone)
{
    ItemImplicitSize size;
    EXPECT_EQ(size.implicitWidth(), 0);
    auto item = std::make_unique<QQuickItem>();
    item->setImplicitWidth(30);
    item->setImplicitHeight(40);
    size.setItem(item.get());
    EXPECT_EQ(size.implicitWidth(), 30);
    EXPECT_EQ(size.implicitHeight(), 40);
    // Attached after setItem, so it counts only the resize and then the item's destruction.
    QSignalSpy width(&size, &ItemImplicitSize::implicitWidthChanged);
    item->setImplicitWidth(31);
    EXPECT_EQ(width.size(), 1);
    item.reset();
    EXPECT_EQ(width.size(), 2);
    EXPECT_EQ(size.implicitWidth(), 0);
    EXPECT_EQ(size.implicitHeight(), 0);
}

TEST_F(KitTypedHelpersTest, AGroupedSectionDrawsADividerAboveEveryShownRowButTheFirst)
{
    // Row tops are 0, 50, 90 and 90. The zero-height row gets no divider, so 90 is expected once.
    auto section = create(R"(GroupedSection {
        width: 300
        property alias middleShown: middle.visible
        Item { width: 300; height: 50 }
        Item { id: middle; width: 300; height: 40 }
        Item { width: 300; height: 0 }
        Item { width: 300; height: 60 }
    })");
    ASSERT_TRUE(section);
    // The rows are laid out as the window polishes them.
    QQuickWindow window;
    window.resize(320, 400);
    section->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return dividerTops(section.get()) == QList<double>{50, 90};
    })) << dividerTops(section.get()).size();
    // With the 40 px row hidden, the last row moves up from 90 to 50 and keeps the only divider.
    section->setProperty("middleShown", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dividerTops(section.get()) == QList<double>{50}; }))
        << dividerTops(section.get()).size();
    // The window is declared later and so destroyed first; the section leaves its content item
    // before that. Ownership stays with the unique_ptr.
    section->setParentItem(nullptr);
}

TEST_F(KitTypedHelpersTest, TheGalleryOpensADemoOfAnySectionByName)
{
    // The second section sits inside a plain Item, so the search has to go below the page's direct
    // children.
    auto page = create(R"(Column {
        property int dialogs: 0
        property int sheets: 0
        GallerySection {
            GalleryDemo { name: "dialog"; onOpened: dialogs += 1 }
        }
        Item {
            GallerySection {
                GalleryDemo { name: "sheet"; onOpened: sheets += 1 }
            }
        }
    })");
    ASSERT_TRUE(page);
    EXPECT_TRUE(GalleryDemos::open(page.get(), QStringLiteral("sheet")));
    EXPECT_TRUE(GalleryDemos::open(page.get(), QStringLiteral("dialog")));
    EXPECT_FALSE(GalleryDemos::open(page.get(), QStringLiteral("menu")));
    EXPECT_FALSE(GalleryDemos::open(page.get(), QString()));
    EXPECT_FALSE(GalleryDemos::open(nullptr, QStringLiteral("dialog")));
    // Exactly one each: the failed lookups opened nothing.
    EXPECT_EQ(page->property("dialogs").toInt(), 1);
    EXPECT_EQ(page->property("sheets").toInt(), 1);
}

} // namespace
} // namespace orvane
