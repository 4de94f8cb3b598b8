// The kit's controls speak QML: each emits its signal on a click, Enter,
// Return and Space, is reached by Tab, and emits nothing while disabled (or
// busy, or not tappable, where it has those).
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "support/manual_clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// One row of the table the first test walks: how to declare a control, what it emits and what
// silences it.
struct Control {
    const char *name;
    // The control's declaration; it carries objectName "control".
    const char *qml;
    // The signal it emits, as SIGNAL() spells it.
    const char *signal;
    // Settings of which each alone keeps it from emitting, as "property=value".
    std::vector<std::pair<const char *, QVariant>> off;
    // The object taps and keys go to ("" for the control itself).
    const char *target = "";
};

// Built once and shared by reference. A control added here gets the whole click, key, Tab and
// off-setting check without further code.
const std::vector<Control> &controls()
{
    static const std::vector<Control> all = {
        {"InkButton",
         R"(InkButton { objectName: "control"; text: "保存" })",
         SIGNAL(clicked()),
         {{"enabled", false}, {"busy", true}}},
        {"QuietButton",
         R"(QuietButton { objectName: "control"; text: "稍后" })",
         SIGNAL(clicked()),
         {{"enabled", false}}},
        {"OrvaneButton",
         R"(OrvaneButton { objectName: "control"; text: "继续" })",
         SIGNAL(clicked()),
         {{"enabled", false}, {"busy", true}}},
        {"TactileIconButton",
         R"(TactileIconButton { objectName: "control"; icon: "edit"; label: "编辑" })",
         SIGNAL(clicked()),
         {{"enabled", false}}},
        {"CircleIconButton",
         R"(CircleIconButton { objectName: "control"; icon: "back"; label: "返回" })",
         SIGNAL(clicked()),
         {{"enabled", false}}},
        {"InlineActionChip",
         R"(InlineActionChip { objectName: "control"; icon: "plus"; text: "添加" })",
         SIGNAL(clicked()),
         {{"enabled", false}}},
        {"PaperCard",
         R"(PaperCard { objectName: "control"; tappable: true; width: 200; height: 80; label: "卡片"
                        Item { width: 10; height: 10 } })",
         SIGNAL(clicked()),
         {{"enabled", false}, {"tappable", false}}},
        {"GroupedRow",
         R"(GroupedRow { objectName: "control"; tappable: true; width: 300; title: "标题" })",
         SIGNAL(clicked()),
         {{"enabled", false}, {"tappable", false}}},
        {"Pressable",
         R"(Pressable { objectName: "control"; width: 60; height: 40; label: "按"
                        Rectangle { width: 60; height: 40 } })",
         SIGNAL(clicked()),
         {{"enabled", false}, {"tappable", false}}},
        {"OrvaneCheckbox",
         R"(OrvaneCheckbox { objectName: "control"; text: "本会话同操作免审" })",
         SIGNAL(toggled()),
         {{"enabled", false}, {"tappable", false}}},
        {"VurireOptionGrid",
         R"(VurireOptionGrid { objectName: "control"; width: 300; columns: 2
                               options: [{ key: "cell-a", value: "a", label: "甲" },
                                         { key: "cell-b", value: "b", label: "乙" }] })",
         SIGNAL(activated(QVariant)),
         {{"enabled", false}},
         "cell-b"},
    };
    return all;
}

// By the visual tree: delegates of a Repeater have no QObject parent.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    // Depth first, starting with the item itself, so the first match in child order wins.
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Holds one open control at a time. Tests call open(), then send input through click() and key(),
// which move the manual clock on first so that each press counts as a separate one.
class KitControlSignalsTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first window exists, hence once for the suite
    // and not in open().
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override
    {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(Brightness::light)));
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        // The item goes before the window showing it, and both go before the tokens are cleared.
        root.reset();
        window.reset();
        AppTheme::appliedTokens().set(std::nullopt);
    }

    // Returns the control, or null when the QML does not load; callers must assert on the result.
    // It may be called again within a test: the new window and root replace the old ones, and
    // pointers from the earlier call then dangle.
    QQuickItem *open(const Control &c)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 300);
        QQmlComponent component(&engine);
        // The host item is as large as the window, so a control's x and y are also its window
        // coordinates.
        component.setData(
            QByteArray("import QtQuick\nimport Orvane.Widgets\nItem {\n    width: 400; height: 300\n    ") + c.qml +
                "\n}\n",
            QUrl(QStringLiteral("kit-control-signals-test.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root)
            return nullptr;
        // A visual parent does not own its children: `root` keeps ownership, and replacing the
        // window does not delete the item.
        root->setParentItem(window->contentItem());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // findChild() follows QObject parents, which is enough for a control declared directly in
        // the host; delegates inside it need findItem().
        return root->findChild<QQuickItem *>(QStringLiteral("control"));
    }
    // Past the tap filter's guard against a double tap.
    void pause() { clock.advance(400); }
    void click(QQuickItem *item)
    {
        pause();
        // Scene coordinates are the window's own, so a 60 x 40 item at (100, 100) is clicked at
        // (130, 120).
        const QPointF c = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, c.toPoint());
        QCoreApplication::processEvents();
    }
    void key(QQuickItem *item, Qt::Key k)
    {
        pause();
        // Focus is requested directly, whether or not Tab would stop here, so a control that is
        // off is put through the same attempt as one that is on.
        item->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window.get(), k);
        QCoreApplication::processEvents();
    }
    // Every way of pressing it once.
    void pressEveryWay(QQuickItem *item)
    {
        // One click and three keys: four signals from a control that is on.
        click(item);
        for (Qt::Key k : {Qt::Key_Enter, Qt::Key_Return, Qt::Key_Space})
            key(item, k);
    }

    // Advanced by pause() in place of real waiting.
    test::ManualClock clock;
    // Declared before the window and root so that it outlives the objects created from it.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(KitControlSignalsTest, EachControlSignalsOnClickEnterReturnAndSpaceAndNotWhileOff)
{
    for (const Control &c : controls()) {
        // One round more than there are settings: InkButton, with two, gets three rounds. Each
        // round opens a fresh control, so settings never add up.
        for (std::size_t offIndex = 0; offIndex <= c.off.size(); ++offIndex) {
            // offIndex == 0: as declared; then each setting that keeps it quiet.
            const bool on = offIndex == 0;
            const std::string what =
                std::string(c.name) + (on ? "" : std::string(" with ") + c.off[offIndex - 1].first);
            SCOPED_TRACE(what);
            QQuickItem *control = open(c);
            ASSERT_TRUE(control);
            // An empty target string starts with its terminator, which reads as false and selects
            // the control itself.
            QQuickItem *target = *c.target ? findItem(control, QString::fromLatin1(c.target)) : control;
            ASSERT_TRUE(target);
            if (!on) {
                // setProperty() returns false for a property the control does not declare, so a
                // misspelt setting fails here and cannot pass as one that was tried.
                ASSERT_TRUE(control->setProperty(c.off[offIndex - 1].first, c.off[offIndex - 1].second));
            }
            // Created after the setting is applied, so only signals from the presses are counted.
            // It watches the control even where the input goes to a cell inside it.
            QSignalSpy spy(control, c.signal);
            ASSERT_TRUE(spy.isValid());
            EXPECT_EQ(target->activeFocusOnTab(), on) << "Tab reaches it exactly while it can be pressed";
            pressEveryWay(target);
            EXPECT_EQ(spy.count(), on ? 4 : 0);
            // Only `activated` carries an argument. The first emission must hold the option's
            // value "b", not its key "cell-b".
            if (on && QByteArray(c.signal).contains("activated")) {
                EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("b")) << "the tapped cell's value";
            }
            // A second tap right after an accepted one is taken for a double tap and dropped.
            if (on) {
                // click() advances the clock first, so this tap is accepted as the fifth. The raw
                // mouseClick() below leaves the clock where it is, so it falls within the
                // double-tap guard and the count stays at 5.
                click(target);
                const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
                QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
                EXPECT_EQ(spy.count(), 5);
            }
        }
    }
}

// A pressable's content lifts by a pixel under the pointer and, pressed,
// shrinks to `pressedScale` about its own centre, then comes back on release.
TEST_F(KitControlSignalsTest, APressableLiftsItsContentUnderThePointerAndShrinksItAboutItsCentreWhilePressed)
{
    const Control pressable{"Pressable",
                            R"(Pressable { objectName: "control"; x: 100; y: 100; width: 60; height: 40; label: "按"
                                           pressedScale: 0.9
                                           Rectangle { objectName: "content"; width: 60; height: 40 } })",
                            SIGNAL(clicked()),
                            {}};
    QQuickItem *control = open(pressable);
    ASSERT_TRUE(control);
    QQuickItem *content = findItem(control, QStringLiteral("content"));
    ASSERT_TRUE(content);
    // Mapping to the scene takes in the transforms of the item and its ancestors, so this measures
    // the content as shown, lift and shrink included.
    const auto sceneRect = [&] { return content->mapRectToScene(QRectF(0, 0, 60, 40)); };
    EXPECT_EQ(sceneRect(), QRectF(100, 100, 60, 40));

    // The middle of the 60 x 40 control at (100, 100).
    const QPoint centre(130, 120);
    QTest::mouseMove(window.get(), centre);
    // Polled, since the lift need not be complete as soon as the move is delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sceneRect().top() == 99; }, 1000)) << "lifted by a pixel";

    pause();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centre);
    // Sizes are read only at full press; at a value between 0 and 1 the scale would not have
    // reached 0.9.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->property("pressValue").toReal() == 1; }, 1000));
    const QRectF pressed = sceneRect();
    // 60 x 0.9 = 54 and 40 x 0.9 = 36. Scaling about the top left corner would put the centre's x
    // at 127 instead of 130; the y is 120 less the one pixel of lift.
    EXPECT_NEAR(pressed.width(), 54, 0.01);
    EXPECT_NEAR(pressed.height(), 36, 0.01);
    EXPECT_NEAR(pressed.center().x(), 130, 0.01) << "about its centre";
    EXPECT_NEAR(pressed.center().y(), 119, 0.01) << "about its centre, still lifted";

    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->property("pressValue").toReal() == 0; }, 1000));
    // The top is 99 and not 100 because the pointer still rests on the control after the release.
    EXPECT_EQ(sceneRect(), QRectF(100, 99, 60, 40));
}

} // namespace
} // namespace orvane
