#include "shared/design/ascii_ocean/ascii_ocean.h"
#include "shared/design/ascii_ocean/ocean_blit.h"
#include "shared/design/ascii_ocean/ocean_hub.h"
#include "shared/design/render/render_harness.h"
#include "shared/widgets/widget_fixture.h"
#include "support/software_window.h"

#include <QAccessible>
#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <sys/prctl.h>

namespace orvane::ocean {
namespace {

using namespace orvane::test::render;

constexpr QSize kFrame(480, 320);

// The frame every picture test draws: a seeded world of 480 × 320, still.
struct SeededFrame {
    explicit SeededFrame(bool dark, double dpr) : hub(seededDraw(66), [] { return qint64(0); })
    {
        hub.configure(QSizeF(kFrame), dark, dpr);
        hub.still();
    }
    QImage cpu()
    {
        QImage out(QSize(int(kFrame.width() * hub.dpr), int(kFrame.height() * hub.dpr)),
                   QImage::Format_ARGB32_Premultiplied);
        blitFrame(out, hub.gridImage(), hub.atlas->image, hub.sprites, hub.dpr);
        return out;
    }
    OceanHub hub;
};

QImage over(const QImage &frame, QColor background)
{
    QImage out(frame.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, frame);
    p.end();
    return out;
}

// Views under the widget fixture's manual clock, on a hub that reads the same
// clock in microseconds.
class OceanViewTest : public test::WidgetTest {
protected:
    OceanViewTest() : hub(seededDraw(7), [this] { return clock.monotonicMs() * 1000; }), useHub(&hub) {}

    std::unique_ptr<AsciiOcean> ocean(QSizeF size, bool dark = false)
    {
        auto item = std::make_unique<AsciiOcean>();
        item->setDark(dark);
        item->setSize(size);
        inWindow(item.get());
        return item;
    }

    OceanHub hub;
    OceanHub::Override useHub;
};

TEST_F(OceanViewTest, TicksOnlyWhileAllowedVisibleAndInFront)
{
    auto view = ocean({400, 300});
    EXPECT_EQ(view->hub(), &hub);
    EXPECT_EQ(view->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(clock.activeTimerCount(), 1);
    EXPECT_EQ(hub.size, QSizeF(400, 300));

    clock.advance(41);
    EXPECT_NEAR(hub.world.time, OceanHub::stepSeconds, 1e-9); // the first tick: one step
    clock.advance(41 * 10);
    EXPECT_NEAR(hub.world.time, OceanHub::stepSeconds + 10 * 0.041, OceanHub::stepSeconds); // then 2.46 a tick

    struct Gate {
        const char *what;
        std::function<void()> close;
        std::function<void()> open;
    };
    const Gate gates[] = {
        {"reduced motion", [] { AmbientMotion::setPlatformDisablesAnimations(true); },
         [] { AmbientMotion::setPlatformDisablesAnimations(false); }},
        {"background", [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended); },
         [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }},
        {"hidden", [&] { view->setVisible(false); }, [&] { view->setVisible(true); }},
        {"out of the window", [&] { view->setParentItem(nullptr); },
         [&] { view->setParentItem(window->contentItem()); }},
    };
    for (const auto &g : gates) {
        QSignalSpy animating(view.get(), &AsciiOcean::animatingChanged);
        g.close();
        EXPECT_FALSE(view->isAnimating()) << g.what;
        EXPECT_EQ(clock.activeTimerCount(), 0) << g.what;
        const double still = hub.world.time;
        clock.advance(5000);
        EXPECT_EQ(hub.world.time, still) << g.what;
        g.open();
        EXPECT_TRUE(view->isAnimating()) << g.what;
        EXPECT_EQ(animating.count(), 2) << g.what;
        // However long the pause, the first tick runs at most four steps.
        clock.advance(41);
        EXPECT_EQ(hub.lastSteps(), 4) << g.what;
        EXPECT_NEAR(hub.world.time, still + 4 * OceanHub::stepSeconds, 1e-9) << g.what;
    }
    view.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

// Whether an accessibility node of the tree below `node` stands for `object`.
bool exposes(QAccessibleInterface *node, const QObject *object, int depth = 0)
{
    if (!node || depth > 64)
        return false;
    if (node->object() == object)
        return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (exposes(node->child(i), object, depth + 1))
            return true;
    return false;
}

TEST_F(OceanViewTest, TakesNoInputAndStaysOutOfTheAccessibilityTree)
{
    auto shown = test::showSoftwareWindow(QSize(300, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    AsciiOcean view;
    view.setSize({300, 200});
    view.setParentItem(shown->contentItem());
    EXPECT_EQ(view.acceptedMouseButtons(), Qt::NoButton);
    EXPECT_FALSE(view.acceptHoverEvents());
    EXPECT_FALSE(view.acceptTouchEvents());
    EXPECT_FALSE(exposes(QAccessible::queryAccessibleInterface(shown.get()), &view));
}

TEST_F(OceanViewTest, TwoViewsShareOneOceanAdvancedOncePerPeriod)
{
    auto a = ocean({400, 300});
    auto b = ocean({300, 500});
    EXPECT_EQ(hub.size, QSizeF(400, 500)); // the larger extent on each axis
    EXPECT_EQ(clock.activeTimerCount(), 2);
    b->setSize({200, 200});
    EXPECT_EQ(hub.size, QSizeF(400, 500)); // a view that shrinks leaves the ocean

    clock.advance(41);
    const double start = hub.world.time;
    for (int i = 0; i < 50; ++i)
        clock.advance(41); // both timers fire; the second is inside the 40 ms window
    EXPECT_NEAR((hub.world.time - start) / OceanHub::stepSeconds / 50, 2.46, 0.03);
}

// What a shown software window puts on the screen.
QImage grab(QQuickWindow &window)
{
    return window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(OceanViewTest, ReducedMotionShowsAFourSecondWorldAndAThemeSwitchRepaintsIt)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto shown = test::showSoftwareWindow(kFrame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    AsciiOcean view;
    view.setDark(true);
    view.setSize(QSizeF(kFrame));
    view.setParentItem(shown->contentItem());
    EXPECT_FALSE(view.isAnimating());
    EXPECT_FALSE(hub.rendered);
    QCoreApplication::processEvents(); // the still frame runs after the frame
    EXPECT_TRUE(hub.rendered);
    EXPECT_NEAR(hub.world.time, 4.0, 1e-9);
    const QImage darkScreen = grab(*shown);
    EXPECT_EQ(darkScreen, over(view.cpuFrame(), Qt::white));
    clock.advance(5000);
    QCoreApplication::processEvents();
    EXPECT_NEAR(hub.world.time, 4.0, 1e-9); // later frames do not move

    // The theme turns light: the screen takes the new palette's grid and
    // batch without a resize, and the world stays where it was.
    QSignalSpy changed(&hub, &OceanHub::changed);
    view.setDark(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hub.rendered);
    EXPECT_FALSE(hub.palette.dark);
    EXPECT_EQ(changed.count(), 2); // the new grid, then the new still frame
    EXPECT_NEAR(hub.world.time, 4.0, 1e-9);
    const QImage lightScreen = grab(*shown);
    EXPECT_NE(lightScreen, darkScreen);
    EXPECT_EQ(lightScreen, over(view.cpuFrame(), Qt::white));
    // The batch on screen is the light palette's: a light hub brought to the
    // same world draws the same dashes.
    const std::uint32_t lightDash = Palette(false, 0.55).color(40, 48, 70, 0.42);
    const std::uint32_t darkDash = Palette(true, 0.7).color(230, 238, 255, 0.42);
    int light = 0;
    for (int i = 0; i < hub.sprites.count; ++i) {
        light += hub.sprites.colors[std::size_t(i)] == lightDash;
        EXPECT_NE(hub.sprites.colors[std::size_t(i)], darkDash);
    }
    EXPECT_GT(light, 0);
}

TEST_F(OceanViewTest, SoftwareWindowShowsTheBlittedFrame)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto shown = test::showSoftwareWindow(kFrame);
    shown->setColor(QColor(0x10, 0x14, 0x1c));
    AsciiOcean view;
    view.setDark(true);
    view.setSize(QSizeF(kFrame));
    view.setParentItem(shown->contentItem());
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.hub()->rendered);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    const QImage grabbed = grab(*shown);
    const QImage expected = over(view.cpuFrame(), shown->color());
    ASSERT_EQ(grabbed.size(), expected.size());
    const ImageDiff diff = compare(grabbed, expected, 2);
    EXPECT_LE(diff.differing, 0) << "largest channel difference " << diff.maxDelta;
}

TEST(OceanFrame, GoldensOfTheSeededFrameLightAndDark)
{
    for (const bool dark : {false, true}) {
        SeededFrame frame(dark, 2);
        const QColor background = dark ? QColor(0xFF14171D) : QColor(0xFFF6F7F9);
        EXPECT_TRUE(
            matchesGolden(over(frame.cpu(), background), dark ? "ocean_frame_dark" : "ocean_frame_light", 8, 0.002));
    }
}

// The GPU node, drawn by an OpenGL scene graph on an Xvfb display (Mesa's
// llvmpipe), against the CPU blit of the same seeded frame. The drawing runs
// in a child process of this test binary, since this one is offscreen.
TEST(OceanGpuFrame, OpenGlNodeDrawsTheBlittersFrame)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess xvfb;
    xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    ASSERT_TRUE(xvfb.waitForReadyRead(10000)) << "Xvfb did not report its display";
    const QString display = QStringLiteral(":") + QString::fromUtf8(xvfb.readLine()).trimmed();

    struct Case {
        double dpr;
        bool dark;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        QTemporaryDir out;
        const QString png = out.filePath(QStringLiteral("gpu.png"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(c.dpr));
        env.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("ORVANE_OCEAN_GPU_OUT"), png);
        env.insert(QStringLiteral("ORVANE_OCEAN_GPU_DARK"), c.dark ? QStringLiteral("1") : QStringLiteral("0"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=OceanGpuFrame.DISABLED_DrawInChild")});
        ASSERT_TRUE(child.waitForFinished(60000));
        if (QFile::exists(png + QStringLiteral(".nogl")))
            GTEST_SKIP() << "no OpenGL context could be made on the Xvfb display";
        ASSERT_EQ(child.exitCode(), 0) << "dpr " << c.dpr;
        const QImage gpu = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The blit of the same frame in the child: the same atlas, whose
        // glyphs the X platform's font settings may hint differently.
        const QImage childCpu =
            QImage(png + QStringLiteral(".cpu.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(gpu.isNull());
        ASSERT_FALSE(childCpu.isNull());

        SeededFrame frame(c.dark, c.dpr);
        ASSERT_GT(frame.hub.sprites.count, 100);
        const QImage cpu = over(frame.cpu(), Qt::black);
        ASSERT_EQ(gpu.size(), cpu.size()) << "dpr " << c.dpr;
        save(gpu, QStringLiteral("ocean_gpu_frame_dpr%1").arg(c.dpr));
        const ImageDiff diff = compare(gpu, childCpu, 6);
        save(diff.visual, QStringLiteral("ocean_gpu_frame_dpr%1_diff").arg(c.dpr));
        EXPECT_LE(diff.fraction, 0.001) << "dpr " << c.dpr << ": " << diff.differing << " pixels differ, by up to "
                                        << diff.maxDelta;
        // The child drew this process's seeded frame: blocks, dots and glyph
        // places agree with the blit here, only glyph edges may differ.
        EXPECT_LE(compare(childCpu, cpu, 6).fraction, 0.01) << "dpr " << c.dpr;
        // The same frame without its sprites is far off: the comparison sees the batch.
        QImage gridOnly(cpu.size(), QImage::Format_ARGB32_Premultiplied);
        Sprites none;
        blitFrame(gridOnly, frame.hub.gridImage(), frame.hub.atlas->image, none, c.dpr);
        EXPECT_GT(compare(gpu, over(gridOnly, Qt::black), 6).fraction, 0.02) << "dpr " << c.dpr;
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}

// Run by the test above in a child process with an X display.
TEST(OceanGpuFrame, DISABLED_DrawInChild)
{
    const QString out = qEnvironmentVariable("ORVANE_OCEAN_GPU_OUT");
    ASSERT_FALSE(out.isEmpty());
    {
        QOpenGLContext context;
        QOffscreenSurface surface;
        surface.create();
        if (!context.create() || !context.makeCurrent(&surface)) {
            QFile marker(out + QStringLiteral(".nogl"));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
            return;
        }
        context.doneCurrent();
    }
    AmbientMotion::setPlatformDisablesAnimations(true);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    const bool dark = qEnvironmentVariable("ORVANE_OCEAN_GPU_DARK") == QStringLiteral("1");
    OceanHub hub(seededDraw(66), [] { return qint64(0); });
    OceanHub::Override useHub(&hub);
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(kFrame);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    ASSERT_EQ(window.effectiveDevicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    AsciiOcean view;
    view.setDark(dark);
    view.setSize(QSizeF(kFrame));
    view.setParentItem(window.contentItem());
    QCoreApplication::processEvents();
    ASSERT_TRUE(hub.rendered);
    const QImage grabbed = window.grabWindow();
    ASSERT_FALSE(grabbed.isNull());
    ASSERT_TRUE(grabbed.save(out));
    ASSERT_TRUE(over(view.cpuFrame(), Qt::black).save(out + QStringLiteral(".cpu.png")));
}

} // namespace
} // namespace orvane::ocean
