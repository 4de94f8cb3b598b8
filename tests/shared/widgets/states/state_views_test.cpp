// The error, empty and metrics blocks on the kit's card and buttons: their
// buttons reach the block's signals, and a busy card's buttons do nothing.
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

const char *kScene = R"(
import QtQuick
import Orvane.Widgets
Column {
    width: 460
    property int retries: 0
    property int actions: 0
    property int compacts: 0
    property int resets: 0
    OrvaneErrorView { objectName: "error"; width: 460; message: "没有加载出来"; onRetry: parent.retries++ }
    V2EmptyState { width: 460; height: 240; title: "还没有任务"; actionLabel: "新建任务"; hasAction: true
                   onActionTriggered: parent.actions++ }
    BotContextMetricsCard { objectName: "metrics"; width: 460; canCompact: true; canReset: true; busy: true
                            onCompactRequested: parent.compacts++; onResetRequested: parent.resets++ }
}
)";

QQuickItem *findButton(QQuickItem *root, const QString &text)
{
    if (root->metaObject()->indexOfSignal("clicked()") >= 0 && root->property("text").toString() == text)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findButton(child, text))
            return found;
    return nullptr;
}

bool interactive(QQuickItem *button)
{
    return button->property("interactive").toBool();
}

TEST(StateViewsTest, ButtonsReachTheBlocksSignalsAndABusyCardRefuses)
{
    AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(Brightness::light)));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(QStringLiteral("state-views-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(object.get());

    struct Case {
        const char *label;
        const char *counter;
    };
    for (const Case &c : {Case{"重试", "retries"}, Case{"新建任务", "actions"}}) {
        QQuickItem *button = findButton(root, QString::fromUtf8(c.label));
        ASSERT_TRUE(button) << c.label;
        EXPECT_TRUE(interactive(button)) << c.label;
        QMetaObject::invokeMethod(button, "activate");
        EXPECT_EQ(root->property(c.counter).toInt(), 1) << c.label;
    }

    // The error card keeps its danger outline on the real card.
    auto *error = root->findChild<QQuickItem *>(QStringLiteral("error"));
    ASSERT_TRUE(error);
    const QColor outline = error->property("borderColor").value<QColor>();
    const QColor danger = AppV2Palette::of(Brightness::light).danger;
    EXPECT_EQ(outline.rgb(), danger.rgb());
    EXPECT_NEAR(outline.alphaF(), 0.35, 0.01);

    // Busy: both memory actions are dimmed and do nothing; idle, each fires once.
    auto *metrics = root->findChild<QQuickItem *>(QStringLiteral("metrics"));
    ASSERT_TRUE(metrics);
    QQuickItem *compact = findButton(metrics, QStringLiteral("压缩记忆"));
    QQuickItem *reset = findButton(metrics, QStringLiteral("清空记忆"));
    ASSERT_TRUE(compact && reset);
    for (QQuickItem *button : {compact, reset}) {
        EXPECT_FALSE(interactive(button));
        EXPECT_LT(button->property("opacity").toDouble(), 1.0);
        QMetaObject::invokeMethod(button, "activate");
    }
    EXPECT_EQ(root->property("compacts").toInt() + root->property("resets").toInt(), 0);
    metrics->setProperty("busy", false);
    for (QQuickItem *button : {compact, reset}) {
        EXPECT_TRUE(interactive(button));
        QMetaObject::invokeMethod(button, "activate");
    }
    EXPECT_EQ(root->property("compacts").toInt(), 1);
    EXPECT_EQ(root->property("resets").toInt(), 1);
    AppTheme::appliedTokens().set(std::nullopt);
}

} // namespace
} // namespace orvane

// A centred text that a plain wrap would end with one glyph alone on its last
// line comes out in lines of about one length.
TEST(StateViewsTest, BalancedTextLeavesNoGlyphAloneOnItsLastLine)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Orvane.Widgets
Item {
    width: 400
    property string line: "这个岚驿还没有蓝图，可以直接填写空白任务。"
    Text { objectName: "plain"; font.pixelSize: 14; wrapMode: Text.Wrap; text: parent.line }
    BalancedText { objectName: "balanced"; font.pixelSize: 14; text: parent.line }
}
)",
                      QUrl(QStringLiteral("balanced-text-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *plain = object->findChild<QQuickItem *>(QStringLiteral("plain"));
    auto *balanced = object->findChild<QQuickItem *>(QStringLiteral("balanced"));
    ASSERT_TRUE(plain && balanced);
    plain->setWidth(plain->property("contentWidth").toDouble() - 8); // one glyph too narrow
    const double max = plain->width();
    balanced->setProperty("maxWidth", max);
    ASSERT_EQ(plain->property("lineCount").toInt(), 2);
    EXPECT_EQ(balanced->property("lineCount").toInt(), 2);
    // Two lines of about half the text each, not one full line and a single glyph.
    EXPECT_LT(balanced->width(), max * 0.6);
    EXPECT_GT(balanced->width(), max * 0.5);

    balanced->setProperty("maxWidth", 1000.0); // room for it all on one line
    EXPECT_EQ(balanced->property("lineCount").toInt(), 1);
}
