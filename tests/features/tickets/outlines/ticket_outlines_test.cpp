#include "../paper/ticket_fixture.h"
#include "features/tickets/presentation/outlines/ticket_outlines.h"
#include "features/tickets/presentation/skins/ticket_skin.h"
#include "shared/design/render/render_harness.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace orvane::tickets {
namespace {

using namespace ::orvane::test::render;

std::vector<QPointF> points(const QPainterPath &path)
{
    std::vector<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.emplace_back(path.elementAt(i));
    return out;
}

// The x of every point lying exactly on the line y, left to right.
std::vector<double> pointsOnRow(const QPainterPath &path, double y)
{
    std::vector<double> xs;
    for (const QPointF &p : points(path)) {
        if (p.y() == y)
            xs.push_back(p.x());
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

TEST(TicketOutlineCache, HeightsRoundingAlikeShareOneOutline)
{
    for (const TicketEra era : allTicketEras()) {
        SCOPED_TRACE(ticketEraTexts(era).id.toStdString());
        const QPainterPath *a = &ticketPath(era, 410.2);
        const int size = ticketPathCacheSize();
        EXPECT_EQ(&ticketPath(era, 409.8), a);
        EXPECT_EQ(&ticketPath(era, 410.2), a);
        EXPECT_EQ(ticketPathCacheSize(), size);
        const QPainterPath *b = &ticketPath(era, 410.6);
        EXPECT_NE(b, a);
        EXPECT_EQ(ticketPathCacheSize(), size + 1);
        // The outline is the one the builder makes for the rounded height.
        EXPECT_EQ(*a, buildPath(era, 410));
        EXPECT_EQ(*b, buildPath(era, 411));
    }
}

TEST(TicketOutlineCache, AnOutlineHandedOutStaysPutWhileTheCacheGrows)
{
    const QPainterPath *first = &ticketPath(TicketEra::modern, 333);
    const QPainterPath copy = *first;
    for (int h = 100; h < 400; ++h)
        ticketPath(TicketEra::modern, h);
    EXPECT_EQ(&ticketPath(TicketEra::modern, 333), first);
    EXPECT_EQ(*first, copy);
}

TEST(TicketOutlineCache, LengthsThatAreNoLengthGiveTheEmptySizeInsteadOfEndlessEdges)
{
    // An infinite height would keep the deckle's side loops drawing forever.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), -40.0}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(&ticketPath(TicketEra::medieval, bad), &ticketPath(TicketEra::medieval, 0));
        EXPECT_EQ(&stubPath(TicketEra::modern, bad), &stubPath(TicketEra::modern, 0));
    }
}

TEST(TicketOutlineCache, StubWidthsRoundingAlikeShareOneOutline)
{
    for (const TicketEra era : allTicketEras()) {
        SCOPED_TRACE(ticketEraTexts(era).id.toStdString());
        const QPainterPath *a = &stubPath(era, 300.4);
        const int size = stubPathCacheSize();
        EXPECT_EQ(&stubPath(era, 299.6), a);
        EXPECT_EQ(&stubPath(era, 300.4), a);
        EXPECT_EQ(stubPathCacheSize(), size);
        EXPECT_NE(&stubPath(era, 300.6), a);
        EXPECT_EQ(*a, buildStubPath(era, 300));
    }
}

TEST(TicketOutlineShape, SerratedEdgesHaveTheirToothCountAndPitch)
{
    struct Case {
        TicketEra era;
        int topTeeth;
        double pitch;
        int bottomPoints; // points on y = h
    };
    const Case cases[] = {
        {TicketEra::modern, 60, 5.0, 60}, {TicketEra::industrial, 50, 6.0, 2}, // a straight bottom: its two corners
    };
    constexpr double h = 410;
    for (const Case &c : cases) {
        SCOPED_TRACE(ticketEraTexts(c.era).id.toStdString());
        const QPainterPath &path = ticketPath(c.era, h);
        const std::vector<double> top = pointsOnRow(path, 0);
        ASSERT_EQ(int(top.size()), c.topTeeth);
        for (size_t i = 0; i < top.size(); ++i)
            EXPECT_NEAR(top[i], (i + 0.5) * c.pitch, 1e-9);
        const std::vector<double> bottom = pointsOnRow(path, h);
        ASSERT_EQ(int(bottom.size()), c.bottomPoints);
        if (c.era == TicketEra::modern) {
            for (size_t i = 0; i < bottom.size(); ++i)
                EXPECT_NEAR(bottom[i], (i + 0.5) * c.pitch, 1e-9);
        } else {
            EXPECT_EQ(bottom, (std::vector<double>{0, 300}));
        }
        // The valleys lie 2.4 in; nothing leaves the 300 × h box.
        std::vector<double> valleys = pointsOnRow(path, 2.4);
        valleys.erase(std::unique(valleys.begin(), valleys.end()), valleys.end()); // the close returns to the first
        EXPECT_EQ(int(valleys.size()), c.topTeeth + 1);
        EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 300, h));
    }
}

TEST(TicketOutlineShape, SideNotchesBiteIntoThePaperOnTheHeaderLine)
{
    // Round notches of radius 7 (industrial, modern) and V notches 6 deep
    // (future), all centred on y = 54; the future's two cut corners.
    struct Probe {
        QPointF at;
        bool inside;
    };
    const Probe round[] = {{{296, 54}, false}, {{292, 54}, true}, {{4, 54}, false}, {{8, 54}, true},
                           {{299, 45}, true},  {{1, 63}, true},   {{150, 54}, true}};
    for (const TicketEra era : {TicketEra::industrial, TicketEra::modern}) {
        for (const Probe &p : round)
            EXPECT_EQ(ticketPath(era, 410).contains(p.at), p.inside)
                << ticketEraTexts(era).id.toStdString() << " " << p.at.x() << "," << p.at.y();
    }
    const QPainterPath &future = ticketPath(TicketEra::future, 410);
    const Probe plate[] = {{{297, 54}, false}, {{293, 54}, true},    {{3, 54}, false}, {{7, 54}, true},
                           {{297, 5}, false},  {{3, 405}, false},    {{3, 5}, true},   {{297, 405}, true},
                           {{299, 40}, true},  {{299, 58.5}, false}, {{299, 61}, true}};
    for (const Probe &p : plate)
        EXPECT_EQ(future.contains(p.at), p.inside) << p.at.x() << "," << p.at.y();
    EXPECT_EQ(future.elementCount(), 13); // twelve corners and the close
}

TEST(TicketOutlineShape, MedievalEdgesAreTheSameEveryTimeAndStayWithinTheirBands)
{
    for (const int h : {410, 654, 120}) {
        SCOPED_TRACE(h);
        const QPainterPath a = buildPath(TicketEra::medieval, h);
        EXPECT_EQ(a, buildPath(TicketEra::medieval, h));
        // Dozens of points, each on one of the four torn edges.
        EXPECT_GT(a.elementCount(), 60);
        for (const QPointF &p : points(a)) {
            const bool top = p.y() >= 0 && p.y() <= 3;
            const bool right = p.x() >= 300 - 2.6 && p.x() <= 300;
            const bool bottom = p.y() >= h - 3.4 && p.y() <= h;
            const bool left = p.x() >= 0 && p.x() <= 2.6;
            EXPECT_TRUE(top || right || bottom || left) << p.x() << "," << p.y();
            EXPECT_TRUE(QRectF(0, 0, 300, h).contains(p)) << p.x() << "," << p.y();
        }
    }
    // The top edge is drawn first, so it is the same at every height.
    const QPainterPath a = buildPath(TicketEra::medieval, 410), b = buildPath(TicketEra::medieval, 654);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(QPointF(a.elementAt(i)), QPointF(b.elementAt(i))) << i;
}

TEST(TicketOutlineShape, StubsHaveTheEra_sCornersAndBitesOverTheDotColumn)
{
    const std::pair<TicketEra, double> radii[] = {
        {TicketEra::medieval, 3}, {TicketEra::industrial, 5}, {TicketEra::modern, 12}, {TicketEra::future, 2}};
    for (const auto &[era, r] : radii) {
        SCOPED_TRACE(ticketEraTexts(era).id.toStdString());
        const QPainterPath &stub = stubPath(era, 300);
        EXPECT_EQ(stub.boundingRect(), QRectF(0, 0, 300, 84));
        EXPECT_FALSE(stub.contains(QPointF(0.25 * r, 0.25 * r)));
        EXPECT_TRUE(stub.contains(QPointF(0.45 * r, 0.45 * r)));
        EXPECT_FALSE(stub.contains(QPointF(300 - 0.25 * r, 84 - 0.25 * r)));
        // Half discs of radius 7 at (204, 0) and (204, 84).
        EXPECT_FALSE(stub.contains(QPointF(204, 6)));
        EXPECT_FALSE(stub.contains(QPointF(204, 78)));
        EXPECT_FALSE(stub.contains(QPointF(198, 3)));
        EXPECT_TRUE(stub.contains(QPointF(204, 8)));
        EXPECT_TRUE(stub.contains(QPointF(212, 3)));
        EXPECT_TRUE(stub.contains(QPointF(196, 81)));
    }
}

QRgb pixelAt(const QImage &image, QPointF logical)
{
    const qreal dpr = image.devicePixelRatio();
    return image.pixel(int(logical.x() * dpr), int(logical.y() * dpr));
}

bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

TEST(TicketStubPainter, ThirteenDotsRunDownTheColumnAt204)
{
    const TicketSkin &skin = TicketSkin::of(TicketEra::modern, false);
    const QImage image = paintImage(QSizeF(300, 84), 4, [&](QPainter &p) {
                             paintStub(p, skin, 299.6);
                         }).convertToFormat(QImage::Format_ARGB32);
    int dots = 0;
    for (double y = 11; y < 84; y += 5) {
        const bool dot = near(pixelAt(image, {204, y}), skin.perforation);
        EXPECT_EQ(dot, y < 75) << y;
        dots += dot;
        EXPECT_TRUE(near(pixelAt(image, {204, y + 2.5}), skin.paper) || y + 2.5 > 77) << y;
    }
    EXPECT_EQ(dots, 13);
    EXPECT_TRUE(near(pixelAt(image, {150, 42}), skin.paper));

    // The column sits at the rounded width less 96: at 300.4 a dot centred
    // at 204 covers x = 203.3 wholly, one at 204.4 only in part.
    const QImage wider = paintImage(QSizeF(301, 84), 4, [&](QPainter &p) {
                             paintStub(p, skin, 300.4);
                         }).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(near(pixelAt(wider, {203.3, 11}), skin.perforation));
}

TEST(TicketCrest, HalfTheBoxDrawsTheSameCrestAtHalfTheSize)
{
    // The 84 × 98 crest at one device pixel per unit, and the 42 × 49 one at
    // two: the same pixels if the crest keeps its proportions.
    const QImage full = paintImage(QSizeF(84, 98), 1, [](QPainter &p) { paintTicketCrest(p, QRectF(0, 0, 84, 98)); });
    const QImage half = paintImage(QSizeF(42, 49), 2, [](QPainter &p) { paintTicketCrest(p, QRectF(0, 0, 42, 49)); });
    const ImageDiff diff = compare(half, full, 2);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.differing, 0) << diff.maxDelta;

    const QImage plain = full.convertToFormat(QImage::Format_ARGB32);
    const QRgb gold = 0xFFD9A441, navy = 0xFF1E3A6E;
    EXPECT_TRUE(near(plain.pixel(6, 30), gold));  // the rim
    EXPECT_TRUE(near(plain.pixel(42, 15), navy)); // the field
    EXPECT_TRUE(near(plain.pixel(27, 26), gold)); // a roundel
    EXPECT_TRUE(near(plain.pixel(42, 72), gold)); // the lower roundel
    EXPECT_TRUE(near(plain.pixel(31, 50), gold)); // on the chevron
    EXPECT_EQ(qAlpha(plain.pixel(2, 50)), 0);     // outside the shield
    EXPECT_EQ(qAlpha(plain.pixel(10, 90)), 0);
}

TEST(TicketCrest, LeavesThePainterAsItFoundIt)
{
    paintImage(QSizeF(100, 100), 1, [](QPainter &p) {
        p.translate(5, 7);
        p.setPen(QPen(Qt::red, 3));
        p.setBrush(Qt::green);
        p.setOpacity(0.5);
        const QTransform before = p.transform();
        paintTicketCrest(p, QRectF(10, 10, 42, 49));
        EXPECT_EQ(p.transform(), before);
        EXPECT_EQ(p.pen(), QPen(Qt::red, 3));
        EXPECT_EQ(p.brush(), QBrush(Qt::green));
        EXPECT_EQ(p.opacity(), 0.5);
    });
}

TEST(TicketSlotOutline, EachEraHasItsShapeInsetFromTheBox)
{
    // A modern slot of 86 × 30 is a pill with half-round ends.
    const QPainterPath pill = slotOutline(TicketEra::modern, QSizeF(86, 30));
    EXPECT_EQ(pill.boundingRect(), QRectF(1, 1, 84, 28));
    EXPECT_TRUE(pill.contains(QPointF(1.5, 15)));
    EXPECT_FALSE(pill.contains(QPointF(3, 4)));
    EXPECT_TRUE(pill.contains(QPointF(15, 1.5)));
    EXPECT_FALSE(pill.contains(QPointF(83, 26)));
    // The future one is a plain rectangle inset by half a pixel.
    const QPainterPath rect = slotOutline(TicketEra::future, QSizeF(86, 30));
    EXPECT_EQ(rect.boundingRect(), QRectF(0.5, 0.5, 85, 29));
    EXPECT_TRUE(rect.contains(QPointF(0.7, 0.7)));
    EXPECT_TRUE(rect.contains(QPointF(85.3, 29.3)));
    // The medieval and industrial ones are the inscribed ellipse: a circle in a square box.
    for (const TicketEra era : {TicketEra::medieval, TicketEra::industrial}) {
        const QPainterPath circle = slotOutline(era, QSizeF(40, 40));
        EXPECT_EQ(circle.boundingRect(), QRectF(1, 1, 38, 38));
        EXPECT_FALSE(circle.contains(QPointF(4, 4)));
        EXPECT_TRUE(circle.contains(QPointF(20, 1.5)));
        EXPECT_TRUE(circle.contains(QPointF(7, 7)));
    }
}

TEST(TicketSlotOutline, DashesAreFourOnFourOffFromEachContour_sStart)
{
    // Along the future's rectangle, which starts at its top-left corner and
    // runs right: dashes over 0..4, 8..12, gaps over 4..8.
    const TicketSkin &skin = TicketSkin::of(TicketEra::future, false);
    const QImage image = paintImage(QSizeF(86, 30), 4, [&](QPainter &p) {
                             paintDashedOutline(p, skin, QSizeF(86, 30));
                         }).convertToFormat(QImage::Format_ARGB32);
    for (const double x : {2.5, 10.5, 18.5, 74.5})
        EXPECT_TRUE(near(pixelAt(image, {x, 0.5}), skin.perforation)) << x;
    for (const double x : {6.5, 14.5, 22.5, 78.5})
        EXPECT_EQ(qAlpha(pixelAt(image, {x, 0.5})), 0) << x;
    // Butt ends: nothing beyond a dash's end.
    EXPECT_EQ(qAlpha(pixelAt(image, {5.0, 0.5})), 0);
    EXPECT_EQ(qAlpha(pixelAt(image, {15, 15})), 0);
}

// The goldens of this folder live in tests/features/tickets/golden/; the
// shadows' soft edges take a looser tolerance than the cards'.
::testing::AssertionResult matchesOutlineGolden(const QImage &image, const QString &name)
{
    return test_fixture::matchesTicketGolden(image, name, 8, 0.002);
}

constexpr qreal kDpr = 2;

// A full ticket's paper as the card lays it: the shadow and edge behind, the
// paper clipped to the outline, the perforation under the 54-high header and
// an empty stamp slot.
void paintTicketPaper(QPainter &p, const TicketSkin &skin, double height)
{
    paintTicketShadow(p, skin, height);
    p.save();
    p.setClipPath(ticketPath(skin.era, height));
    p.fillRect(QRectF(0, 0, 300, height), QColor::fromRgba(skin.paper));
    p.translate(14, 53);
    paintPerforation(p, skin, 272);
    p.restore();
    const bool round = skin.era == TicketEra::medieval || skin.era == TicketEra::industrial;
    const QSizeF slot = round ? QSizeF(64, 64) : QSizeF(86, 30);
    p.save();
    p.translate(300 - 20 - slot.width(), height - 24 - slot.height());
    paintDashedOutline(p, skin, slot);
    p.restore();
}

TEST(TicketPaperGolden, TheFourOutlinesWithShadowEdgePerforationAndSlot)
{
    constexpr double height = 240, margin = 18;
    for (const bool dark : {false, true}) {
        const QImage sheet = paintImage(QSizeF(4 * (300 + 2 * margin), height + 2 * margin), kDpr, [&](QPainter &p) {
            for (const TicketEra era : allTicketEras()) {
                const TicketSkin &skin = TicketSkin::of(era, dark);
                p.save();
                p.translate(static_cast<int>(era) * (300 + 2 * margin), 0);
                p.fillRect(QRectF(0, 0, 300 + 2 * margin, height + 2 * margin), QColor::fromRgba(skin.background));
                p.translate(margin, margin);
                paintTicketPaper(p, skin, height);
                p.restore();
            }
        });
        EXPECT_TRUE(matchesOutlineGolden(sheet, dark ? QStringLiteral("outline_tickets_dark")
                                                     : QStringLiteral("outline_tickets_light")));
    }
}

TEST(TicketPaperGolden, TheFourStubsLightAndDarkAndTheCrest)
{
    constexpr double width = 300, margin = 12;
    const QImage sheet = paintImage(QSizeF(2 * (width + 2 * margin), 4 * (84 + 2 * margin)), kDpr, [&](QPainter &p) {
        for (const TicketEra era : allTicketEras()) {
            for (const bool dark : {false, true}) {
                const TicketSkin &skin = TicketSkin::of(era, dark);
                p.save();
                p.translate(dark ? width + 2 * margin : 0, static_cast<int>(era) * (84 + 2 * margin));
                p.fillRect(QRectF(0, 0, width + 2 * margin, 84 + 2 * margin), QColor::fromRgba(skin.background));
                p.translate(margin, margin);
                paintStub(p, skin, width);
                p.restore();
            }
        }
    });
    EXPECT_TRUE(matchesOutlineGolden(sheet, QStringLiteral("outline_stubs")));

    const QImage crest = paintImage(QSizeF(84 + 42 + 24, 98 + 16), kDpr, [](QPainter &p) {
        paintTicketCrest(p, QRectF(8, 8, 84, 98));
        paintTicketCrest(p, QRectF(100, 8, 42, 49));
    });
    EXPECT_TRUE(matchesOutlineGolden(crest, QStringLiteral("outline_crest")));
}

} // namespace
} // namespace orvane::tickets
