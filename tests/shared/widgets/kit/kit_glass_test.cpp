// The glass panel: nothing here blurs what lies behind it, so its fill is
// opaque in both themes; a tint given by the caller is used as it is.
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

class KitGlassTest : public ::testing::Test {
protected:
    // The engine looks up `import Orvane.Widgets` below the resource root, so the path has to be
    // there before `make` compiles any QML.
    void SetUp() override { engine.addImportPath(QStringLiteral("qrc:/")); }
    // The applied tokens are reached through a static call and outlive the fixture; without the
    // reset the last palette would carry over into the next test.
    void TearDown() override { AppTheme::appliedTokens().set(std::nullopt); }

    std::unique_ptr<QObject> make(const char *qml)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Orvane.Widgets\n") + qml,
                          QUrl(QStringLiteral("kit-glass-test.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        return std::unique_ptr<QObject>(component.create());
    }
    QQmlEngine engine;
};

TEST_F(KitGlassTest, WithoutABlurTheFillHidesWhatPassesUnderIt)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const AppV2Palette palette = AppV2Palette::of(brightness);
        AppTheme::appliedTokens().set(AppV2Tokens(palette));
        auto glass = make("OrvaneGlass { width: 200; height: 60 }");
        ASSERT_TRUE(glass);
        EXPECT_FALSE(glass->property("backdropBlurred").toBool());
        const QColor fill = glass->property("fillColor").value<QColor>();
        // Alpha is checked on its own because `rgb()` reports an opaque value whatever the alpha
        // is, so the next check alone would let a see-through fill pass.
        EXPECT_EQ(fill.alpha(), 255) << int(brightness);
        EXPECT_EQ(fill.rgb(), palette.elevated.rgb()) << int(brightness);

        auto tinted = make("OrvaneGlass { tint: \"#80112233\" }");
        ASSERT_TRUE(tinted);
        // Eight digits are read alpha first: 0x80 is an alpha of 128, which stays as given and is
        // not raised to 255.
        EXPECT_EQ(tinted->property("fillColor").value<QColor>(), QColor::fromRgba(0x80112233u));
    }
}

} // namespace
} // namespace orvane
