/*
 * Drives an ImagePainterController through its public calls and checks the items, the accessors
 * and the number of `changed` signals that result. Each test starts from a fresh Painter, so no
 * state carries over between tests. A stroke runs through setMode, beginStroke, updateStroke and
 * endStroke, and only its end can turn the samples into an item. Captions, undo, clear, the
 * watermark, loading and snapshots work on the same controller state. Signal spies are created
 * after the set-up calls, so their counts cover only what follows.
 */
#include "image_painter/image_painter_controller.h"

#include "image_painter/draw_image.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::imagepainter {
namespace {

// The fill matters because a QImage built from a size starts with uninitialised memory. The checks
// look at picture sizes, not at pixels.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    return image;
}

// A controller on a 1000-pixel picture, where the size factor is 1.
struct Painter {
    // The first picture sets the item space; the 8 × 8 one does not affect imageSize or the size
    // factor.
    Painter(int width = 1000, int height = 1000) { controller.setImage(picture(width, height), picture(8, 8)); }

    // Runs one whole stroke. The list must not be empty, since first() needs an element; a single
    // sample becomes a begin and an end with no update. The controller stays in the given mode
    // afterwards, which later calls in a test inherit.
    void stroke(PaintMode mode, const QList<QPointF> &samples)
    {
        controller.setMode(mode);
        controller.beginStroke(samples.first());
        for (qsizetype i = 1; i < samples.size(); ++i)
            controller.updateStroke(samples.at(i));
        controller.endStroke();
    }

    ImagePainterController controller;
};

// The length is the straight distance from the first sample to the last, and exactly 2 is still
// too short. A stroke that is dropped must still clear all stroke state.
TEST(ImagePainterControllerTest, TwoPointModesNeedADragLongerThanTwoPixels)
{
    for (PaintMode mode : {PaintMode::Line, PaintMode::Arrow, PaintMode::Rect, PaintMode::Ellipse}) {
        // The ends lie 2, 2.01, 0 and about 2.12 pixels from (10, 10). The last moves only 1.5
        // along each axis, so it is kept only if the distance is measured diagonally.
        for (const auto &[end, kept] : {std::pair{QPointF(12, 10), false}, std::pair{QPointF(12.01, 10), true},
                                        std::pair{QPointF(10, 10), false}, std::pair{QPointF(8.5, 11.5), true}}) {
            SCOPED_TRACE(paintModeName(mode).toStdString() + " to " + std::to_string(end.x()));
            Painter p;
            p.controller.setColor(0xFF2E5BFF);
            p.controller.setMode(mode);
            p.controller.beginStroke(QPointF(10, 10));
            p.controller.updateStroke(QPointF(200, 300)); // only the last sample counts
            p.controller.updateStroke(end);
            // Created after the drag so that it counts endStroke alone.
            QSignalSpy spy(&p.controller, &ImagePainterController::changed);
            p.controller.endStroke();
            // One signal is due even when no item is kept, because the stroke in progress
            // disappears either way.
            EXPECT_EQ(spy.count(), 1);
            EXPECT_FALSE(p.controller.stroking());
            EXPECT_FALSE(p.controller.strokeStart());
            EXPECT_TRUE(p.controller.currentPoints().isEmpty());
            if (kept)
                EXPECT_EQ(p.controller.items(),
                          (QList<PaintInfo>{{mode, {QPointF(10, 10), end}, 0xFF2E5BFF, 4.0, {}}}));
            else
                EXPECT_TRUE(p.controller.items().isEmpty());
        }
    }
}

// These modes have no minimum length: a single tap becomes an item, and repeated or nearly equal
// samples are not merged. The closing nullopt marks where the pen was lifted.
TEST(ImagePainterControllerTest, SampledStrokesKeepEverySampleAndEndWithALiftedPen)
{
    Painter p;
    p.stroke(PaintMode::FreeStyle, {QPointF(5, 5)});
    p.stroke(PaintMode::FreeStyle, {QPointF(1, 1), QPointF(1, 1), QPointF(1.1, 1)});
    p.stroke(PaintMode::Mosaic, {QPointF(7, 8)});
    // At size factor 1 the free strokes have the default width 4.0, while the mosaic is 4.5 times
    // as wide: 4.0 × 4.5 = 18.
    EXPECT_EQ(p.controller.items(),
              (QList<PaintInfo>{
                  {PaintMode::FreeStyle, {QPointF(5, 5), std::nullopt}, kDefaultPaintColor, 4.0, {}},
                  {PaintMode::FreeStyle,
                   {QPointF(1, 1), QPointF(1, 1), QPointF(1.1, 1), std::nullopt},
                   kDefaultPaintColor,
                   4.0,
                   {}},
                  {PaintMode::Mosaic, {QPointF(7, 8), std::nullopt}, kDefaultPaintColor, 18.0, {}},
              }));
}

// Samples are collected the same way whatever the mode becomes, and endStroke reads the mode to
// decide what they make.
TEST(ImagePainterControllerTest, TheModeAtTheEndDecidesTheItem)
{
    // Begun as a free stroke, ended as a line: a line from the first to the
    // last sample. Begun as a line, ended in pan: nothing.
    Painter p;
    p.controller.setMode(PaintMode::FreeStyle);
    p.controller.beginStroke(QPointF(0, 0));
    p.controller.updateStroke(QPointF(5, 5));
    p.controller.updateStroke(QPointF(30, 0));
    p.controller.setMode(PaintMode::Line);
    EXPECT_TRUE(p.controller.stroking()); // a mode change does not cancel
    p.controller.endStroke();
    p.controller.setMode(PaintMode::Rect);
    p.controller.beginStroke(QPointF(0, 0));
    // A 50 × 50 drag is long enough for a rectangle, so its absence below comes from the pan mode
    // and not from the length rule.
    p.controller.updateStroke(QPointF(50, 50));
    p.controller.setMode(PaintMode::Pan);
    p.controller.endStroke();
    // The middle sample (5, 5) is gone, since a line keeps two points, and no lifted pen is
    // appended.
    EXPECT_EQ(p.controller.items(),
              (QList<PaintInfo>{{PaintMode::Line, {QPointF(0, 0), QPointF(30, 0)}, kDefaultPaintColor, 4.0, {}}}));
    EXPECT_TRUE(p.controller.currentPoints().isEmpty());
}

// The size factor is the longer side divided by 1000, and the drawn width is the setting times
// that factor, times 4.5 more for the mosaic.
TEST(ImagePainterControllerTest, WidthsFollowTheImageSize)
{
    struct Case {
        QSize size;
        double factor;
    };
    // Landscape and portrait give the same factor, 4032 / 1000 = 4.032. The 600 × 1 picture shows
    // that the short side has no say.
    for (const Case &c : {Case{{500, 300}, 0.6}, Case{{4032, 3024}, 4.032}, Case{{3024, 4032}, 4.032},
                          Case{{600, 1}, 0.6}, Case{{1000, 999}, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        Painter p(c.size.width(), c.size.height());
        EXPECT_EQ(p.controller.imageSize(), QSizeF(c.size));
        EXPECT_DOUBLE_EQ(p.controller.sizeFactor(), c.factor);
    }

    Painter p(4032, 3024);
    p.controller.setStrokeWidth(7.0);
    p.controller.setColor(0x80112233);
    p.controller.setMode(PaintMode::FreeStyle);
    // 7.0 × 4.032 = 28.224.
    EXPECT_DOUBLE_EQ(p.controller.brushWidth(), 28.224);
    p.controller.setMode(PaintMode::Mosaic);
    // 28.224 × 4.5 = 127.008.
    EXPECT_DOUBLE_EQ(p.controller.brushWidth(), 127.008);
    const QPen pen = p.controller.brush();
    EXPECT_DOUBLE_EQ(pen.widthF(), 127.008);
    // The colour is ARGB, so the half-transparent alpha 0x80 must reach the pen too.
    EXPECT_EQ(pen.color().rgba(), 0x80112233u);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::RoundJoin);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    // The item keeps the width it was drawn with.
    p.stroke(PaintMode::Mosaic, {QPointF(1, 1)});
    p.controller.setStrokeWidth(2.5);
    EXPECT_DOUBLE_EQ(p.controller.items().at(0).strokeWidth, 127.008);
}

// Each case runs one call, or a short sequence, that must leave the items alone, start no stroke
// and emit nothing beyond its own mode change.
TEST(ImagePainterControllerTest, CallsThatDoNotApplyChangeNothingAndNotifyNobody)
{
    struct Case {
        const char *name;
        // With the line present, index 0 is valid but is not a caption, so the edit and move cases
        // test the check on the item's mode. Index 1 is then just past the end.
        bool withLine; // a finished line item first
        std::function<void(ImagePainterController &)> call;
    };
    const Case cases[] = {
        {"undo with no items", false, [](auto &c) { c.undo(); }},
        {"clear with no items", false, [](auto &c) { c.clear(); }},
        {"cancel with no stroke", false, [](auto &c) { c.cancelStroke(); }},
        {"end with no stroke", false, [](auto &c) { c.endStroke(); }},
        {"update with no stroke", false, [](auto &c) { c.updateStroke(QPointF(3, 3)); }},
        {"stroke in pan mode", false,
         [](auto &c) {
             c.setMode(PaintMode::Pan);
             c.beginStroke(QPointF(1, 1));
         }},
        {"stroke in text mode", false,
         [](auto &c) {
             c.setMode(PaintMode::Text);
             c.beginStroke(QPointF(1, 1));
             c.updateStroke(QPointF(50, 50));
             c.endStroke();
         }},
        {"blank caption", false, [](auto &c) { c.addText(QPointF(1, 1), QStringLiteral(" \n\t ")); }},
        {"edit of a line", true, [](auto &c) { c.editText(0, QStringLiteral("文字")); }},
        {"blank edit of a line", true, [](auto &c) { c.editText(0, QString()); }},
        {"move of a line", true, [](auto &c) { c.moveText(0, QPointF(1, 1), QSizeF(1000, 1000)); }},
        {"edit past the end", true, [](auto &c) { c.editText(1, QStringLiteral("文字")); }},
        {"same mode again", false, [](auto &c) { c.setMode(c.mode()); }},
        {"textAt", false, [](auto &c) { (void)c.textAt(QPointF(1, 1), QSizeF(1000, 1000)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Painter p;
        p.controller.setMode(PaintMode::Line);
        if (c.withLine)
            p.stroke(PaintMode::Line, {QPointF(0, 0), QPointF(40, 0)});
        // Set before the spy exists, so that "same mode again" really repeats the current mode and
        // the set-up adds no signal.
        p.controller.setMode(PaintMode::Line);
        const QList<PaintInfo> before = p.controller.items();
        QSignalSpy spy(&p.controller, &ImagePainterController::changed);
        c.call(p.controller);
        // Mode changes made by the case itself are its own notifications.
        const int modeChanges = p.controller.mode() != PaintMode::Line ? 1 : 0;
        // The pan and text cases expect 1, from their setMode; the stroke calls after it must add
        // none, because neither mode starts a stroke.
        EXPECT_EQ(spy.count(), modeChanges);
        EXPECT_EQ(p.controller.items(), before);
        EXPECT_FALSE(p.controller.stroking());
        EXPECT_TRUE(p.controller.currentPoints().isEmpty());
    }
}

// Undo and clear act on finished items, cancel acts on the open stroke, and none of them touches
// the others' state or the watermark.
TEST(ImagePainterControllerTest, UndoClearAndCancelLeaveTheWatermarkAndEachOther)
{
    Painter p;
    p.controller.setWatermark(WatermarkSpec{{QStringLiteral("张三")}});
    p.stroke(PaintMode::FreeStyle, {QPointF(1, 1), QPointF(2, 2)});
    p.stroke(PaintMode::Arrow, {QPointF(1, 1), QPointF(20, 2)});
    p.controller.setMode(PaintMode::FreeStyle);
    // Left open on purpose, so that undo and clear run in the middle of a stroke.
    p.controller.beginStroke(QPointF(9, 9));

    QSignalSpy spy(&p.controller, &ImagePainterController::changed);
    // Removes the arrow, the newest finished item, and not the open stroke.
    p.controller.undo();
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(p.controller.items().size(), 1);
    EXPECT_EQ(p.controller.items().at(0).mode, PaintMode::FreeStyle);
    p.controller.clear();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(p.controller.items().isEmpty());
    EXPECT_TRUE(p.controller.stroking());
    // An open stroke holds its samples without a lifted pen; the nullopt is added only when the
    // stroke ends.
    EXPECT_EQ(p.controller.currentPoints(), (PaintPoints{QPointF(9, 9)}));
    EXPECT_TRUE(p.controller.watermark());
    EXPECT_TRUE(p.controller.hasEdits());

    p.controller.cancelStroke();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_FALSE(p.controller.stroking());
    EXPECT_FALSE(p.controller.strokeEnd());
    EXPECT_TRUE(p.controller.currentPoints().isEmpty());
    EXPECT_TRUE(p.controller.items().isEmpty());
}

// Caption text is trimmed on adding and on editing. An edit replaces the text only: anchor, colour
// and width stay as they were.
TEST(ImagePainterControllerTest, CaptionsAreAddedEditedMovedAndRemoved)
{
    Painter p;
    p.controller.setMode(PaintMode::Text);
    p.controller.setColor(0xFFFFFFFF);
    p.controller.addText(QPointF(100, 100), QStringLiteral("  第一  "));
    p.stroke(PaintMode::Line, {QPointF(0, 0), QPointF(50, 0)});
    p.controller.setStrokeWidth(7.0);
    // The stroke above left the controller in line mode, yet a text item is added: addText does
    // not depend on the mode. Only this caption gets width 7.0; the first keeps 4.0.
    p.controller.addText(QPointF(300, 300), QStringLiteral("第二"));
    EXPECT_EQ(p.controller.items().at(0),
              (PaintInfo{PaintMode::Text, {QPointF(100, 100)}, 0xFFFFFFFF, 4.0, QStringLiteral("第一")}));
    EXPECT_DOUBLE_EQ(p.controller.items().at(2).strokeWidth, 7.0);

    QSignalSpy spy(&p.controller, &ImagePainterController::changed);
    p.controller.editText(0, QStringLiteral(" 改过 "));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(p.controller.items().at(0),
              (PaintInfo{PaintMode::Text, {QPointF(100, 100)}, 0xFFFFFFFF, 4.0, QStringLiteral("改过")}));

    struct Move {
        QPointF to;
        QPointF anchor;
    };
    // Anchors are clamped to the canvas on each axis, with the edges included: (-40, 500) becomes
    // (0, 500), (1200, -3) becomes (1000, 0), and y = 1000 stays.
    for (const Move &m :
         {Move{{-40, 500}, {0, 500}}, Move{{1200, -3}, {1000, 0}}, Move{{640.5, 1000}, {640.5, 1000}}}) {
        // Index 2 is the second caption, as the line lies between the two.
        p.controller.moveText(2, m.to, QSizeF(1000, 1000));
        EXPECT_EQ(p.controller.items().at(2),
                  (PaintInfo{PaintMode::Text, {m.anchor}, 0xFFFFFFFF, 7.0, QStringLiteral("第二")}));
        EXPECT_EQ(p.controller.textCenter(2), m.anchor);
    }
    // One edit and three moves.
    EXPECT_EQ(spy.count(), 4);

    // A blank edit removes the caption; later items move down.
    p.controller.editText(0, QStringLiteral("   "));
    EXPECT_EQ(spy.count(), 5);
    ASSERT_EQ(p.controller.items().size(), 2);
    EXPECT_EQ(p.controller.items().at(0).mode, PaintMode::Line);
    EXPECT_EQ(p.controller.items().at(1).text, QStringLiteral("第二"));
    // Index 0 is now the line. textCenter returns an item's first point without checking that it
    // is a caption.
    EXPECT_EQ(p.controller.textCenter(0), QPointF(0, 0));
}

// The plate of a caption as drawn, grown by twice the caption's width.
QRectF hitBox(const PaintInfo &item, QSizeF canvas)
{
    // A caption without points has no anchor, and the layout is given nullopt for it.
    const PaintPoint anchor = item.points.isEmpty() ? std::nullopt : item.points.first();
    // A caption of width 4.0 gets a margin of 8 on each side, one of width 7.0 gets 14.
    const double grow = 2 * item.strokeWidth;
    return DrawImage::layoutCaption(canvas, anchor, item.text, item.color, item.strokeWidth)
        .box.adjusted(-grow, -grow, grow, grow);
}

// The items are, in order, the lower caption (0), a line (1), the upper caption (2) and one near
// the right edge (3). Hits are searched from the newest down, and the line is passed over.
TEST(ImagePainterControllerTest, TextAtFindsTheTopmostCaptionByItsGrownPlate)
{
    const QSizeF canvas(1000, 1000);
    Painter p;
    p.controller.addText(QPointF(500, 500), QStringLiteral("下面的说明"));
    p.stroke(PaintMode::Line, {QPointF(400, 500), QPointF(600, 500)});
    p.controller.addText(QPointF(520, 505), QStringLiteral("上面"));
    p.controller.setStrokeWidth(7.0); // the plate grows by the caption's width, not the setting
    p.controller.addText(QPointF(990, 100), QStringLiteral("靠右边的一条说明文字"));

    // This point lies on both of the first two captions, and the later one wins.
    EXPECT_EQ(p.controller.textAt(QPointF(515, 502), canvas), 2);
    EXPECT_EQ(p.controller.textAt(QPointF(20, 900), canvas), std::nullopt);

    // Left and top edges hold, right and bottom do not; the margin around the
    // plate is twice the width.
    const QRectF box = hitBox(p.controller.items().at(2), canvas);
    const double inside = 0.01;
    struct Probe {
        QPointF point;
        std::optional<int> hit;
    };
    // QRectF::contains counts points on the right and bottom edges as inside, so the probes
    // exactly on those edges pin down the half-open rule.
    for (const Probe &probe :
         {Probe{box.topLeft(), 2}, Probe{{box.right() - inside, box.bottom() - inside}, 2},
          Probe{{box.right(), box.center().y()}, std::nullopt}, Probe{{box.center().x(), box.bottom()}, std::nullopt},
          Probe{{box.left() - inside, box.top()}, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(probe.point.x()) + "," + std::to_string(probe.point.y()));
        // Outside the upper caption the point may still be on the lower one.
        const std::optional<int> got = p.controller.textAt(probe.point, canvas);
        if (probe.hit)
            EXPECT_EQ(got, probe.hit);
        else
            EXPECT_NE(got, 2);
    }
    const QRectF lower = hitBox(p.controller.items().at(0), canvas);
    // The lower caption must stick out to the left; otherwise the probe at its left edge could
    // land on the upper one.
    ASSERT_LT(lower.left(), box.left());
    EXPECT_EQ(p.controller.textAt(QPointF(lower.left(), lower.center().y()), canvas), 0);
    EXPECT_EQ(p.controller.textAt(QPointF(lower.left() - inside, lower.center().y()), canvas), std::nullopt);

    // The caption at the right edge is hit where it is drawn, pushed inside,
    // not where centring on its anchor would put it.
    const QRectF pushed = hitBox(p.controller.items().at(3), canvas);
    // The same box moved so that its middle is at the anchor's x of 990, as if the caption had not
    // been pushed inside.
    const QRectF centred = pushed.translated(990 - pushed.center().x(), 0);
    const QPointF leftPart(pushed.left() + 1, pushed.center().y());
    // Makes sure the probe tells the two positions apart: it lies on the pushed box but off the
    // centred one.
    ASSERT_FALSE(centred.contains(leftPart));
    EXPECT_EQ(p.controller.textAt(leftPart, canvas), 3);

    // Undo uncovers the caption below; a move takes the hit area along.
    p.controller.undo();
    // The two calls remove items 3 and 2, newest first, leaving the lower caption and the line.
    p.controller.undo();
    EXPECT_EQ(p.controller.textAt(QPointF(515, 502), canvas), 0);
    p.controller.moveText(0, QPointF(200, 800), canvas);
    // The line from (400, 500) to (600, 500) still crosses this point, but a line is no text hit.
    EXPECT_EQ(p.controller.textAt(QPointF(500, 500), canvas), std::nullopt);
    EXPECT_EQ(p.controller.textAt(QPointF(200, 800), canvas), 0);
}

// addText stores an anchor with the caption, so the item without points is brought in through a
// snapshot.
TEST(ImagePainterControllerTest, TextCenterOfACaptionWithoutPointsIsNone)
{
    Painter p;
    AnnotationVectorSnapshot snapshot;
    snapshot.items = {{PaintMode::Text, {}, kDefaultPaintColor, 4.0, QStringLiteral("居中")}};
    p.controller.loadForContinuous(snapshot, picture(10, 10), {}, QSizeF(1000, 1000));
    EXPECT_EQ(p.controller.textCenter(0), std::nullopt);
}

// Blank lines count as no watermark, but one line with text is enough to make it an edit.
TEST(ImagePainterControllerTest, AWatermarkOfBlankLinesIsNone)
{
    Painter p;
    QSignalSpy spy(&p.controller, &ImagePainterController::changed);
    p.controller.setWatermark(WatermarkSpec{{QStringLiteral("  "), QString()}});
    EXPECT_FALSE(p.controller.watermark());
    EXPECT_FALSE(p.controller.hasEdits());
    p.controller.setWatermark(WatermarkSpec{{QString(), QStringLiteral("2026-12-30 11:00")}});
    EXPECT_TRUE(p.controller.hasEdits());
    p.controller.setWatermark(std::nullopt);
    EXPECT_FALSE(p.controller.hasEdits());
    // Each of the three setWatermark calls notifies, including the first, which leaves the
    // watermark unset as before.
    EXPECT_EQ(spy.count(), 3);
}

// Items, watermark, pictures and any open stroke belong to the photo and are replaced; mode,
// colour and width belong to the user and stay.
TEST(ImagePainterControllerTest, LoadingAnotherPhotoReplacesTheAnnotationAndKeepsTheSettings)
{
    Painter p(800, 600);
    p.controller.setColor(0xFF0E9F7B);
    p.controller.setStrokeWidth(2.5);
    p.stroke(PaintMode::FreeStyle, {QPointF(1, 1)});
    p.controller.setWatermark(WatermarkSpec{{QStringLiteral("上一张")}});
    // Left open so that the load has a stroke to discard.
    p.controller.beginStroke(QPointF(4, 4));

    AnnotationVectorSnapshot saved;
    saved.originalWidth = 4032;
    saved.originalHeight = 3024;
    saved.items = {{PaintMode::Rect, {QPointF(0, 0), QPointF(90, 90)}, 0xFF111111, 16.0, {}}};
    saved.watermark = WatermarkSpec{{QStringLiteral("这一张"), QString()}};

    // A smaller preview of a 4032 × 3024 photo: the item space is the photo's.
    QSignalSpy spy(&p.controller, &ImagePainterController::changed);
    // The last argument sets the item space, so the factor is 4.032 and not the 0.403 that the
    // preview's width would give. Saved items are taken as they are, with the width 16.0 unscaled.
    p.controller.loadForContinuous(saved, picture(403, 302), picture(56, 42), QSizeF(4032, 3024));
    // The whole replacement is announced once, not once per replaced part.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(p.controller.imageSize(), QSizeF(4032, 3024));
    EXPECT_EQ(p.controller.image().size(), QSize(403, 302));
    EXPECT_EQ(p.controller.mosaicImage().size(), QSize(56, 42));
    EXPECT_DOUBLE_EQ(p.controller.sizeFactor(), 4.032);
    EXPECT_EQ(p.controller.items(), saved.items);
    EXPECT_EQ(p.controller.watermark(), saved.watermark);
    EXPECT_FALSE(p.controller.stroking());
    EXPECT_FALSE(p.controller.strokeStart());
    EXPECT_TRUE(p.controller.currentPoints().isEmpty());
    EXPECT_EQ(p.controller.mode(), PaintMode::FreeStyle);
    EXPECT_EQ(p.controller.color(), 0xFF0E9F7B);
    EXPECT_EQ(p.controller.strokeWidth(), 2.5);
    // Loading and capturing give back an equal snapshot, including the blank second line of a
    // watermark that also has text.
    EXPECT_EQ(p.controller.captureSnapshot(), saved);

    // Without a snapshot, nothing of the previous photo stays, not even its watermark.
    p.controller.loadForContinuous(std::nullopt, picture(500, 300), {}, QSizeF(500, 300));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(p.controller.items().isEmpty());
    EXPECT_FALSE(p.controller.watermark());
    EXPECT_FALSE(p.controller.hasEdits());
    EXPECT_DOUBLE_EQ(p.controller.sizeFactor(), 0.6);
}

// A snapshot carries the image size, the finished items and the watermark, if there is one;
// samples of an open stroke are not part of it.
TEST(ImagePainterControllerTest, TheSnapshotLeavesOutTheStrokeInProgressAndBlankWatermarks)
{
    Painter p(640, 480);
    EXPECT_EQ(p.controller.captureSnapshot(), (AnnotationVectorSnapshot{640, 480, {}, {}}));
    p.stroke(PaintMode::Ellipse, {QPointF(10, 10), QPointF(60, 40)});
    p.controller.setMode(PaintMode::FreeStyle);
    p.controller.beginStroke(QPointF(1, 1));
    p.controller.updateStroke(QPointF(2, 2));
    const AnnotationVectorSnapshot snapshot = p.controller.captureSnapshot();
    EXPECT_EQ(snapshot.items, p.controller.items());
    EXPECT_EQ(snapshot.items.size(), 1);
    EXPECT_FALSE(snapshot.watermark);
    // The snapshot is a copy: later edits do not reach it.
    p.controller.endStroke();
    EXPECT_EQ(snapshot.items.size(), 1);
}

} // namespace
} // namespace orvane::imagepainter
