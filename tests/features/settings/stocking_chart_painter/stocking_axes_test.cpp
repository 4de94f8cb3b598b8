/*
 * Checks the axes layer of the stocking chart through its helper functions, comparing numbers and
 * text instead of painted pictures. Tests compute chart metrics for a fixed size, combine them
 * with cache data into an AxesLayer through the fixture, and then ask for callout boxes, label
 * sizes, text widths or a repaint decision. The layer holds just a pointer to its metrics, so the
 * metrics must stay alive in the test while the layer is in use. Text is measured against a small
 * image the fixture owns, once the sticker fonts have been registered for the suite.
 */
#include "features/settings/presentation/stocking_chart/stocking_axes_parts.h"
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"
#include "shared/design/sticker_fonts.h"
#include "stocking_fixture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::settings {
namespace {

using namespace stocking_axes;
using test::datum;

constexpr qint64 MiB = 1024 * 1024;

class StockingAxes : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The widths checked below depend on these
    // faces, so measuring without them would use whatever fallback the system offers.
    static void SetUpTestSuite() { registerStickerFonts(); }

    // The image is never painted on. It is the paint device that text is measured for, so its 8 by
    // 8 size does not matter.
    StockingAxes() : device(8, 8, QImage::Format_ARGB32_Premultiplied) {}

    // The total is passed in and not summed from the data, so a test can choose the share it
    // wants. The ceiling does come from the data. The layer keeps the address of metrics, so a
    // temporary must not be passed here.
    AxesLayer layerFor(const std::vector<CacheStockingDatum> &data, const ChartMetrics &metrics, qint64 total) const
    {
        AxesLayer layer;
        layer.data = data;
        layer.metrics = &metrics;
        layer.totalBytes = total;
        layer.ceilingBytes = computeScale(data).ceiling;
        layer.textColor = Qt::black;
        return layer;
    }

    QImage device;
};

TEST_F(StockingAxes, CalloutTextNamesTheSizeAndShareOrNoCache)
{
    // The product is taken before the division, giving exactly 1572864 bytes, or 1.5 MB. That is
    // 25% of 6 MiB and 50% of 3 MiB, while a total of zero gives 0% and no division by zero.
    CacheStockingDatum images = datum(CachedAttachmentCategory::image, QStringLiteral("图片"), MiB * 3 / 2, 12, 0);
    EXPECT_EQ(calloutText(images, 6 * MiB), QStringLiteral("图片 1.5 MB · 25%"));
    EXPECT_EQ(calloutText(images, 0), QStringLiteral("图片 1.5 MB · 0%"));
    // Once a detail label is set it takes the place of the plain label in the callout.
    images.detailLabel = QStringLiteral("聊天图片");
    EXPECT_EQ(calloutText(images, 3 * MiB), QStringLiteral("聊天图片 1.5 MB · 50%"));

    // Bytes without files still read as no cache.
    const CacheStockingDatum stray = datum(CachedAttachmentCategory::other, QStringLiteral("其他"), 4096, 0, 0);
    EXPECT_EQ(calloutText(stray, 6 * MiB), QStringLiteral("其他 · 暂无缓存"));

    // A third is 33.3 and goes down to 33, so the percentage is rounded to the nearest whole
    // number, not up.
    EXPECT_EQ(calloutPercent(1, 3), 33);
    EXPECT_EQ(calloutPercent(1, 200), 1); // 0.5 rounds away from zero
    EXPECT_EQ(calloutPercent(5, 0), 0);
}

TEST_F(StockingAxes, CalloutStaysInsideTheChartAndAboveTheStocking)
{
    const std::vector<CacheStockingDatum> data = test::localCacheData();
    const ChartMetrics metrics = ChartMetrics::compute(6, {360, 284}, 0.2);
    const AxesLayer layer = layerFor(data, metrics, 345 * MiB);

    // These are the outermost of the six legs, where a bubble centred on its leg is most likely to
    // run past a side of the chart. The highest level does the same for the top edge.
    for (const int index : {0, 5}) {
        for (const double level : {0.0, 0.3, 0.84}) {
            const CalloutBubble bubble = calloutBubble(layer, index, level, &device);
            // The 1e-9 in these bounds absorbs floating-point rounding, so a box clamped exactly
            // onto a limit still passes.
            EXPECT_GE(bubble.box.left(), metrics.axisX + 4 - 1e-9) << index;
            EXPECT_LE(bubble.box.right(), 360 - 6 + 1e-9) << index;
            EXPECT_GE(bubble.box.top(), 2 - 1e-9);
            // The tip keeps 15 px from either side of the box, even where the box has been shifted
            // away from its leg.
            EXPECT_GE(bubble.tipX, bubble.box.left() + 15 - 1e-9);
            EXPECT_LE(bubble.tipX, bubble.box.right() - 15 + 1e-9);
            // The height depends on the 11.5 px type alone: 11.5 * 1.1 + 10 = 22.65 px, whatever
            // the leg or level.
            EXPECT_NEAR(bubble.box.height(), 11.5 * 1.1 + 10, 1e-9);
        }
    }
    // Centred over a middle leg, its tail's base 16 px above the stocking's top.
    const CalloutBubble middle = calloutBubble(layer, 2, 0.5, &device);
    EXPECT_NEAR(middle.box.center().x(), metrics.legCenter(2), 1e-9);
    EXPECT_NEAR(middle.tipX, metrics.legCenter(2), 1e-9);
    EXPECT_NEAR(middle.box.bottom(), metrics.baselineY - 0.5 * metrics.legLength - 16, 1e-9);

    // Level 0 (and anything up to 0.14) stands as 0.14.
    EXPECT_EQ(calloutBubble(layer, 2, 0.0, &device).box, calloutBubble(layer, 2, 0.14, &device).box);
    EXPECT_EQ(calloutBubble(layer, 2, 0.1, &device).box, calloutBubble(layer, 2, 0.14, &device).box);
    // Y grows downwards, so a smaller top means that the bubble stands higher once the level
    // passes 0.14.
    EXPECT_LT(calloutBubble(layer, 2, 0.2, &device).box.top(), calloutBubble(layer, 2, 0.14, &device).box.top());
}

TEST_F(StockingAxes, ALongNameIsEllipsisedToTheChartWidth)
{
    std::vector<CacheStockingDatum> data = test::localCacheData();
    // At 11.5 px these 27 full-width characters need roughly 310 px, more than the whole 240 px
    // chart, so the text has to be cut.
    data[1].detailLabel = QStringLiteral("很长很长的分类名字用来测试气泡会不会超出图表的宽度范围");
    const ChartMetrics metrics = ChartMetrics::compute(6, {240, 284}, 0.2);
    const AxesLayer layer = layerFor(data, metrics, 345 * MiB);
    const CalloutBubble bubble = calloutBubble(layer, 1, 0.4, &device);
    EXPECT_TRUE(bubble.text.endsWith(QStringLiteral("…"))) << bubble.text.toStdString();
    EXPECT_TRUE(bubble.text.startsWith(QStringLiteral("很长"))) << bubble.text.toStdString();
    // This limits the text alone. The box adds 18 px of padding around it, which is why the next
    // check allows maxWidth + 18.
    const double maxWidth = 240 - metrics.axisX - 28;
    EXPECT_LE(bubble.box.width(), maxWidth + 18 + 1e-9);
    EXPECT_LE(bubble.box.right(), 240 - 6 + 1e-9);

    const CalloutBubble shortOne = calloutBubble(layer, 0, 0.4, &device);
    EXPECT_FALSE(shortOne.text.endsWith(QStringLiteral("…")));
    EXPECT_NEAR(shortOne.box.width(), textWidth(shortOne.text, 11.5, &device) + 18, 1e-6);
    EXPECT_LE(textWidth(bubble.text, 11.5, &device), maxWidth);
    // Guards against cutting too early: with one more character the text must pass the limit or
    // come within 13.8 px of it.
    EXPECT_GT(textWidth(bubble.text + QStringLiteral("长"), 11.5, &device), maxWidth - 11.5 * 1.2);
}

TEST_F(StockingAxes, LabelTypeSwitchesToSmallBelowThirtySixPixelSlots)
{
    struct Case {
        int count;
        double span;
        bool paired;
        double slot, name, size, pill, underline;
    };
    // The slot is the span divided by the count, and the pill is the slot less 5, held between 24
    // and 46. So 254.5 / 8 = 31.8125 gives a pill of 26.8125, 294.5 / 3 = 98.17 stops at 46, and
    // 200 / 20 = 10 is raised to a slot of 18 and a pill of 24.
    const std::vector<Case> cases = {
        {8, 254.5, true, 254.5 / 8, 9.8, 8.8, 254.5 / 8 - 5, 8.5},
        {6, 294.5, true, 294.5 / 6, 11.2, 9.6, 44.0833333333, 10.5},
        {3, 294.5, false, 294.5 / 3, 12.2, 10.4, 46, 10.5},
        {4, 144, true, 36, 11.2, 9.6, 31, 10.5}, // exactly 36 is not narrow
        {20, 200, true, 18, 9.8, 8.8, 24, 8.5},  // slots stay 18 wide, pills 24
    };
    for (const Case &c : cases) {
        // The metrics are filled by hand, so the span is exactly the one in the case and not one
        // derived from a chart size.
        ChartMetrics m;
        m.count = c.count;
        m.paired = c.paired;
        m.spanLeft = 40;
        m.spanRight = 40 + c.span;
        const LabelType type = labelType(m);
        EXPECT_NEAR(type.slotWidth, c.slot, 1e-9) << c.count;
        EXPECT_EQ(type.nameSize, c.name) << c.count;
        EXPECT_EQ(type.sizeTextSize, c.size) << c.count;
        EXPECT_NEAR(type.pillWidth, c.pill, 1e-6) << c.count;
        EXPECT_EQ(type.underlineHalf, c.underline) << c.count;
        // Label 1 is centred one and a half slots from the left end of the span at 40. With 36 px
        // slots that is 40 + 54 = 94.
        EXPECT_NEAR(labelCenterX(m, type, 1), 40 + 1.5 * c.slot, 1e-9) << c.count;
    }
}

TEST_F(StockingAxes, ChartFontHasTheFractionalPixelSizeAndTheFamilies)
{
    const QFont font = chartFont();
    // The sticker face stands first, right behind the family that names it.
    EXPECT_EQ(font.families().constFirst(), QStringLiteral("StickerClassic"));
    // QFontInfo reports the face that was really matched, so this fails when the family resolves
    // to a fallback although the name in the list is right.
    EXPECT_EQ(QFontInfo(font).family().toLower(), QStringLiteral("klee one"));
    for (const QString &family : stockingChartFontFamilies())
        EXPECT_TRUE(font.families().contains(family)) << family.toStdString();
    EXPECT_EQ(stockingChartFontFamilies().front(), QStringLiteral("StickerClassic"));
    // Fractional sizes keep their fractional advances.
    const QString text = QStringLiteral("图片 1.5K");
    EXPECT_NEAR(textWidth(text, 21, &device) / textWidth(text, 10.5, &device), 2.0, 0.01);
    // If sizes were rounded to whole pixels, 10.5 and 10.7 would both become 11 and the ratio
    // would be 1, well outside the 0.005 allowed around 1.019.
    EXPECT_NEAR(textWidth(text, 10.7, &device) / textWidth(text, 10.5, &device), 10.7 / 10.5, 0.005);
}

TEST_F(StockingAxes, RepaintComparesEveryShownInput)
{
    const std::vector<CacheStockingDatum> data = test::localCacheData();
    const ChartMetrics metrics = ChartMetrics::compute(6, {360, 284}, 0.2);
    // Equal values at another address. The "equal metrics" case uses it to show that the metrics
    // are compared by content and not by pointer.
    const ChartMetrics sameMetrics = ChartMetrics::compute(6, {360, 284}, 0.2);
    const ChartMetrics taller = ChartMetrics::compute(6, {360, 300}, 0.2);
    ChartMetrics shifted = metrics;
    // Moves one end of the span while the chart size stays the same, so a comparison of sizes
    // alone would miss it.
    shifted.spanLeft += 1;
    ChartMetrics shiftedRight = metrics;
    shiftedRight.spanRight += 1;
    const AxesLayer base = layerFor(data, metrics, 345 * MiB);
    EXPECT_FALSE(axesNeedRepaint(base, base));

    // Copies the whole list and changes its fourth entry, so a comparison that looks at the first
    // datum alone would fail the cases below.
    const auto withDatum = [&](std::function<void(CacheStockingDatum &)> change) {
        auto copy = std::make_shared<std::vector<CacheStockingDatum>>(data);
        change((*copy)[3]);
        return copy;
    };
    // Owns the changed lists until the end of the test. The lambdas keep plain pointers to them,
    // and because each list sits behind a shared_ptr, its address stays valid when this vector
    // grows.
    std::vector<std::shared_ptr<std::vector<CacheStockingDatum>>> keep;
    struct Change {
        const char *name;
        std::function<void(AxesLayer &)> apply;
        bool expected;
    };
    const auto dataChange = [&](std::function<void(CacheStockingDatum &)> change) {
        keep.push_back(withDatum(std::move(change)));
        const auto *list = keep.back().get();
        return [list](AxesLayer &l) { l.data = *list; };
    };
    // Each row changes one input and states whether that calls for a repaint. The callout level
    // has a tolerance: a step of 1e-4 is ignored and one of 2e-4 is not. The last row swaps in an
    // unchanged copy of the data and must not repaint.
    const std::vector<Change> changes = {
        {"active", [](AxesLayer &l) { l.activeIndex = 1; }, true},
        {"pressed", [](AxesLayer &l) { l.pressedIndex = 1; }, true},
        {"callout", [](AxesLayer &l) { l.calloutIndex = 1; }, true},
        {"callout level by 1e-4", [](AxesLayer &l) { l.calloutLevel += 1e-4; }, false},
        {"callout level by 2e-4", [](AxesLayer &l) { l.calloutLevel += 2e-4; }, true},
        {"dark", [](AxesLayer &l) { l.dark = true; }, true},
        {"text colour", [](AxesLayer &l) { l.textColor = Qt::white; }, true},
        {"ceiling", [](AxesLayer &l) { l.ceilingBytes *= 2; }, true},
        {"total", [](AxesLayer &l) { l.totalBytes += 1; }, true},
        {"size", [&](AxesLayer &l) { l.metrics = &taller; }, true},
        {"span left", [&](AxesLayer &l) { l.metrics = &shifted; }, true},
        {"span right", [&](AxesLayer &l) { l.metrics = &shiftedRight; }, true},
        {"equal metrics", [&](AxesLayer &l) { l.metrics = &sameMetrics; }, false},
        {"fewer data", [&](AxesLayer &l) { l.data = l.data.first(5); }, true},
        {"key", dataChange([](CacheStockingDatum &d) { d.key = QStringLiteral("cloud"); }), true},
        {"label", dataChange([](CacheStockingDatum &d) { d.label = QStringLiteral("影片"); }), true},
        {"bytes", dataChange([](CacheStockingDatum &d) { d.bytes += 1; }), true},
        {"files", dataChange([](CacheStockingDatum &d) { d.fileCount += 1; }), true},
        {"colour", dataChange([](CacheStockingDatum &d) { d.color = 0xFF000000; }), true},
        {"detail label", dataChange([](CacheStockingDatum &d) { d.detailLabel = QStringLiteral("x"); }), true},
        {"equal copy", dataChange([](CacheStockingDatum &) {}), false},
    };
    // Each change starts from a fresh copy of the base, so the changes do not add up and a failure
    // points at one input.
    for (const Change &c : changes) {
        AxesLayer l = base;
        c.apply(l);
        EXPECT_EQ(axesNeedRepaint(base, l), c.expected) << c.name;
    }
}

} // namespace
} // namespace orvane::settings
