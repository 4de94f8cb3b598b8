#pragma once

#include "features/settings/presentation/stocking_chart/cache_stocking_chart.h"
#include "features/settings/presentation/stocking_chart/chart_parts.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/app_foreground.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/motion/haptics.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvane::settings::test {

inline CacheStockingDatum leg(CachedAttachmentCategory category, const char *label, qint64 bytes, int files)
{
    CacheStockingDatum d;
    d.category = category;
    d.label = QString::fromUtf8(label);
    d.bytes = bytes;
    d.fileCount = files;
    d.color = 0xFF4F8BFF;
    d.tappable = true;
    return d;
}

// The local card's six legs; "其他" holds nothing.
inline CacheStockingChartInput localCard()
{
    constexpr qint64 MiB = 1024 * 1024;
    using C = CachedAttachmentCategory;
    CacheStockingChartInput in;
    in.data = {leg(C::image, "图片", 182 * MiB, 412), leg(C::thumbnail, "缩略图", 23 * MiB, 1630),
               leg(C::voice, "语音", 3 * MiB, 58),    leg(C::video, "视频", 96 * MiB, 7),
               leg(C::file, "文件", 41 * MiB, 19),    leg(C::other, "其他", 0, 0)};
    in.totalBytes = 345 * MiB;
    in.tapTarget = StockingTapTarget::category;
    return in;
}

// A chart made the way a page makes it (in QML, so its label cells carry
// their accessible names), in a shown window, under a hand-moved clock, with
// motion allowed, the application in front and haptics recorded.
class ChartViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        AppForeground::isForeground();
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        AppTheme::appliedTokens().set(AppV2Tokens::light());
        Haptics::setHandler([this](Haptics::Kind kind) { haptics.push_back(kind); });
        engine.addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(480, 420);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        charts.clear();
        window.reset();
        Haptics::setHandler({});
        AmbientMotion::setPlatformDisablesAnimations(false);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        AppTheme::appliedTokens().set(std::nullopt);
        QCoreApplication::processEvents();
    }

    // width ≤ 0 leaves the width unset.
    CacheStockingChart *chart(const CacheStockingChartInput &input, double width = 400, QQuickItem *parent = nullptr)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Orvane.Settings\nCacheStockingChart {}", QUrl());
        QObject *object = component.beginCreate(engine.rootContext());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto *item = qobject_cast<CacheStockingChart *>(object);
        if (!item)
            return nullptr;
        item->setInput(input);
        if (width > 0)
            item->setWidth(width);
        item->setParentItem(parent ? parent : window->contentItem());
        component.completeCreate();
        charts.emplace_back(item);
        // The legs' textures land from a worker; a test counts repaints after.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return item->atlasCache().bakesLanded() == item->atlasCache().bakesStarted(); }, 20000));
        return item;
    }

    // The window point on leg `index` at height t and lateral position relX
    // (−1 its left edge, +1 its right edge at rest).
    static QPointF onLeg(const CacheStockingChart *c, int index, double relX, double t)
    {
        const ChartMetrics &m = c->metrics();
        const LegEdges e = poseFor(index, m.paired, c->look().plumpness).sample(t, 0);
        const double mid = m.legCenter(index) + (e.left + e.right) / 2 * m.legWidth;
        const double half = std::max(10.0, (e.right - e.left) / 2 * m.legWidth);
        return c->mapToScene(QPointF(mid + relX * half, m.baselineY - t * m.legLength));
    }
    static QPoint px(QPointF p) { return p.toPoint(); }

    // Qt Quick hands touch moves and hover changes over with the next frame.
    void nextFrame()
    {
        QSignalSpy swapped(window.get(), &QQuickWindow::frameSwapped);
        window->update();
        EXPECT_TRUE(swapped.wait(5000));
    }

    bool frameScheduled() const { return FrameTicker::instance().isRunning(); }

    orvane::test::ManualClock clock; // first: outlives every timer made from it
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::vector<std::unique_ptr<CacheStockingChart>> charts;
    std::vector<Haptics::Kind> haptics;
};

} // namespace orvane::settings::test
