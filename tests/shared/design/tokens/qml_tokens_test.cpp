/*
 * Loads small QML snippets into a real engine and checks that the design tokens reach them, both
 * through the Tokens singleton and through the colours and font of stock Qt Quick Controls. The
 * probe objects bind their properties to token or control values, and the tests read those
 * properties back from C++. AppTheme::apply changes shared state, so the bindings re-evaluate in
 * place and the same probe can be read again without being rebuilt. That state outlives a test, so
 * the fixture clears the applied tokens and the second test puts back the application palette and
 * font.
 */
#include "design_statics.h"
#include "shared/design/app_theme.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <memory>

namespace orvane {
namespace {

class QmlTokensTest : public test::DesignStaticsTest {
protected:
    void TearDown() override
    {
        AppTheme::appliedTokens().set(std::nullopt);
        test::DesignStaticsTest::TearDown();
    }

    // A QML error makes create() return null. The expectation then prints the engine's message,
    // but the null pointer still goes back to the caller, so callers assert on it before reading
    // properties.
    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/tokens_test/Probe.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    // Held by the fixture so that it outlives the probes, which are locals of the test bodies:
    // live bindings need their engine.
    QQmlEngine engine;
};

TEST_F(QmlTokensTest, SingletonIsReachableAndFollowsTheAppliedTheme)
{
    // Starts from no applied theme whatever ran earlier in the process, so the first block of
    // expectations sees the fallback tokens.
    AppTheme::appliedTokens().set(std::nullopt);
    auto probe = create(R"(
        import QtQuick
        import Orvane.Design
        Item {
            property color background: Tokens.palette.background
            property color card: Tokens.palette.card
            property bool dark: Tokens.isDark
            property string accent: Tokens.palette.accentPresetId
            property color sprite0: Tokens.palette.spriteColors[0]
            property real titleSpacing: Tokens.v2.title(26).letterSpacing
            property color labelColor: Tokens.v2.label(13).color
            property color numberColor: Tokens.v2.number("#ff123456", 28).color
            property real numberSpacing: Tokens.v2.number("#ff123456", 28).letterSpacing
            property real bodySize: Tokens.typeRamp.bodySmall.size
            property real shadowBlur: Tokens.cardShadow[1].blurRadius
            property real pageTop: Tokens.pageInsets(599).top
            property real pageBottom: Tokens.pageInsets(800, 0, 10, 0).bottom
            property int titleWeight: Tokens.v2.title(20).font.weight
            property bool v2Dark: Tokens.v2.isDark
            property color v2Card: Tokens.v2.palette.card
        }
    )");
    ASSERT_TRUE(probe);

    // Before any theme is applied: the static light tokens.
    EXPECT_EQ(probe->property("background").value<QColor>(), QColor::fromRgba(0xFFF4F5F8));
    EXPECT_FALSE(probe->property("dark").toBool());
    EXPECT_EQ(probe->property("accent").toString(), QStringLiteral("royal"));
    EXPECT_EQ(probe->property("sprite0").value<QColor>(), QColor::fromRgba(0xFF4B31C9));
    // 26 is the smallest title size that still gets -0.6; 25.9 would give -0.3.
    EXPECT_DOUBLE_EQ(probe->property("titleSpacing").toDouble(), -0.6);
    EXPECT_EQ(probe->property("labelColor").value<QColor>(), QColor::fromRgba(0xFF646978));
    // The QML passes the string "#ff123456", which converts to a colour with the alpha digits
    // first, hence 0xFF123456.
    EXPECT_EQ(probe->property("numberColor").value<QColor>(), QColor::fromRgba(0xFF123456));
    EXPECT_DOUBLE_EQ(probe->property("numberSpacing").toDouble(), -0.8);
    EXPECT_DOUBLE_EQ(probe->property("bodySize").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(probe->property("shadowBlur").toDouble(), 18);
    EXPECT_DOUBLE_EQ(probe->property("pageTop").toDouble(), 8);
    // The arguments 10 and 0 are the bottom inset and the extra added to it, so 10 + 0 = 10;
    // leaving out the last one would add 24.
    EXPECT_DOUBLE_EQ(probe->property("pageBottom").toDouble(), 10);
    EXPECT_EQ(probe->property("titleWeight").toInt(), 600);

    // Applying a theme moves every binding to its tokens.
    VurireColors::darkStyle = QStringLiteral("black");
    // Set before the dark theme is built, because the card colour is expected to carry this
    // opacity.
    AppV2Palette::setCardOpacity(0.5);
    AppTheme::apply(AppTheme::dark(AccentPreset::graphite));
    EXPECT_EQ(probe->property("background").value<QColor>(), QColor::fromRgba(0xFF000000));
    // Half of 255 is 127.5, so the alpha may be off by one 8-bit step.
    EXPECT_NEAR(probe->property("card").value<QColor>().alphaF(), 0.5, 1.0 / 255);
    EXPECT_TRUE(probe->property("dark").toBool());
    EXPECT_EQ(probe->property("accent").toString(), QStringLiteral("graphite"));
    EXPECT_EQ(probe->property("labelColor").value<QColor>(), QColor::fromRgba(0xFFA4A9B6));
    EXPECT_TRUE(probe->property("v2Dark").toBool());
    EXPECT_EQ(probe->property("v2Card").value<QColor>(), probe->property("card").value<QColor>());
}

TEST_F(QmlTokensTest, StockControlsTakeTheThemeThroughTheBasicStyle)
{
    const QPalette paletteBefore = QGuiApplication::palette();
    const QFont fontBefore = QGuiApplication::font();
    // The start-up order: style, first theme, then the QML.
    AppTheme::installStyle();
    AppTheme::apply(AppTheme::light(AccentPreset::royal));
    // The shared tail of both documents, closing brace included; the two callers prepend the
    // imports and open the root element. The properties read the controls' own background items
    // and fonts, so they show what the style resolved and not what the tokens say.
    const QByteArray body = R"(
            visible: true
            property color fieldFill: field.background.color
            property color fieldText: field.color
            property color placeholder: field.placeholderTextColor
            property color popupSurface: popup.background.color
            property string fontFamily: field.font.family
            TextField { id: field }
            Popup { id: popup; Component.onCompleted: open() }
        }
    )";
    auto plain = create("import QtQuick\nimport QtQuick.Controls\nWindow {" + body);
    auto app = create("import QtQuick\nimport QtQuick.Controls\nApplicationWindow {" + body);
    ASSERT_TRUE(plain && app);
    EXPECT_EQ(QQuickStyle::name(), QStringLiteral("Basic"));

    // The second pass changes brightness and accent under live windows, so a control that read its
    // colours only at creation would fail here.
    for (const AppTheme &theme : {AppTheme::light(AccentPreset::royal), AppTheme::dark(AccentPreset::sky)}) {
        AppTheme::apply(theme);
        // Refers into a theme held by the loop's initializer list, which lives until the loop
        // ends.
        const AppV2Palette &p = theme.extension->palette();
        for (QObject *probe : {plain.get(), app.get()}) {
            SCOPED_TRACE(probe->metaObject()->className());
            EXPECT_EQ(probe->property("fieldFill").value<QColor>(), p.fill);
            EXPECT_EQ(probe->property("fieldText").value<QColor>(), p.textPrimary);
            EXPECT_EQ(probe->property("placeholder").value<QColor>(), p.textTertiary);
            EXPECT_EQ(probe->property("popupSurface").value<QColor>(), p.elevated);
            EXPECT_EQ(probe->property("fontFamily").toString(), QStringLiteral("Noto Sans CJK SC"));
        }
    }
    QGuiApplication::setPalette(paletteBefore);
    QGuiApplication::setFont(fontBefore);
}

} // namespace
} // namespace orvane
