/*
 * Loads the ornament page into a real window, once in light and once in dark, saves a screenshot
 * of each and checks that it is not blank. HeraldrySample makes the QPainter ornaments usable from
 * QML, and its type has to be registered before the page is loaded. Theme tokens, backdrop mode
 * and the animation switch are process-wide, so the test sets them before the first view and puts
 * them back at the end.
 */
#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/ornaments/heraldry.h"
#include "shared/design/render/render_harness.h"
#include "shared/widgets/backdrop/orvane_backdrop.h"
#include "support/run_until.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QQuickView>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

// Draws one heraldic primitive large in its box, for the test page only.
class HeraldrySample : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString kind MEMBER m_kind NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY changed)

public:
    explicit HeraldrySample(QQuickItem *parent = nullptr) : QQuickPaintedItem(parent)
    {
        setAntialiasing(true);
        // Both properties share one change signal, so setting either repaints the item.
        connect(this, &HeraldrySample::changed, this, [this] { update(); });
    }
    void paint(QPainter *p) override
    {
        p->setRenderHint(QPainter::Antialiasing);
        // Sizes are fractions of the shorter side, so a drawing scales with its box. In a 100 by
        // 100 box the fleur is placed at (50, 53) with a size of 40. A kind not listed below draws
        // nothing.
        const qreal s = std::min(width(), height());
        const QBrush fill(m_color);
        if (m_kind == QLatin1String("fleur"))
            Heraldry::fleur(*p, {width() / 2, height() * 0.53}, fill, s * 0.4);
        else if (m_kind == QLatin1String("leaf"))
            Heraldry::leaf(*p, {s * 0.15, s * 0.8}, fill, -0.8, s * 0.75, s * 0.2);
        else if (m_kind == QLatin1String("laurel")) {
            // Two branches from the same bottom point. The x fractions of the second call are one
            // minus those of the first (0.08 and 0.92, 0.16 and 0.84), which mirrors it about s /
            // 2.
            Heraldry::laurel(*p, {s / 2, s * 0.92}, {s * 0.08, s * 0.75}, {s * 0.16, s * 0.12}, fill, s / 6, 1.5);
            Heraldry::laurel(*p, {s / 2, s * 0.92}, {s * 0.92, s * 0.75}, {s * 0.84, s * 0.12}, fill, s / 6, 1.5);
        } else if (m_kind == QLatin1String("rosette")) {
            // rosette() takes no position, so the painter's origin is moved to the middle of the
            // box.
            p->translate(width() / 2, height() / 2);
            Heraldry::rosette(*p, fill, s * 0.33);
        }
    }

signals:
    void changed();

private:
    QString m_kind;
    QColor m_color = Qt::black;
};

// Shows the page in a real window (offscreen in the suite; run the binary
// under xvfb-run with QT_QPA_PLATFORM=xcb for screenshots from an X server)
// and grabs it in light and dark, at rest.
TEST(OrnamentPage, ScreenshotsInLightAndDark)
{
    qmlRegisterType<HeraldrySample>("OrvaneTest", 1, 0, "HeraldrySample");
    // With animations off, the grab does not depend on the moment it is taken.
    AmbientMotion::setPlatformDisablesAnimations(true);
    ambientBackdropMode().set(AmbientBackdropMode::all);
    const QString platform = QGuiApplication::platformName();
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(b)));
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        view.setSource(QUrl::fromLocalFile(QStringLiteral(ORVANE_ORNAMENT_PAGE)));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        auto *backdrop = qobject_cast<OrvaneBackdrop *>(view.rootObject());
        ASSERT_TRUE(backdrop);
        EXPECT_TRUE(backdrop->isOceanShown());
        view.show();
        // The window must be exposed before it is grabbed; the extra run after this leaves time
        // for frames to be drawn.
        ASSERT_TRUE(test::waitUntil([&] { return view.isExposed(); }, 5000));
        test::runFor(300);
        const QImage shot = view.grabWindow();
        ASSERT_FALSE(shot.isNull());
        // The platform name is part of the file name, so an offscreen run and an xcb run do not
        // overwrite each other's pictures.
        const QString name =
            QStringLiteral("ornament_page_%1_%2").arg(b == Brightness::dark ? "dark" : "light", platform);
        const QString path = test::render::save(shot, name);
        std::cout << "screenshot: " << path.toStdString() << "\n";
        // The page is not blank: the background, the ocean and the drawings differ.
        int distinct = 0;
        QSet<QRgb> seen;
        // Samples every seventh pixel in both directions, about one in 49. The set stops growing
        // at 1000 colours, far above the 50 that the check needs.
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                if (!seen.contains(shot.pixel(x, y)) && seen.size() < 1000) {
                    seen.insert(shot.pixel(x, y));
                    ++distinct;
                }
        EXPECT_GT(distinct, 50);
    }
    AppTheme::appliedTokens().set(std::nullopt);
    ambientBackdropMode().set(AmbientBackdropMode::off);
    AmbientMotion::setPlatformDisablesAnimations(false);
}

} // namespace
} // namespace orvane

#include "ornament_page_test.moc"
