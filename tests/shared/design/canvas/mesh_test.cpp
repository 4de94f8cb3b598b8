/*
 * Checks the mesh rasteriser pixel by pixel against values that the tests work out on their own.
 * Some tests call rasterize on an image directly; the others go through drawMesh and a QPainter,
 * where opacity, transform and clip take part. Those that loop over Route repeat the same drawing
 * with and without a clip, so both ways through drawMesh must give the same picture. Small helpers
 * build the grids and textures, compute the blend formulas and measure the largest channel
 * difference, which leaves a step or two for rounding where values are interpolated or blended.
 */
#include "shared/design/canvas/mesh.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace orvane::canvas {
namespace {

// A texture with detail in every channel, alpha included.
QImage patternTexture(int w, int h)
{
    QImage tex(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha runs from 120 to 255, so no texel is fully transparent and a pixel left
            // unpainted differs from the texture everywhere.
            const int a = 120 + (x * 7 + y * 3) % 136;
            const int r = (x * 37 + y * 11) % 256, g = (x * 5 + y * 29) % 256, b = (x ^ y) * 9 % 256;
            // setPixel stores the value as given, so it has to be premultiplied here to suit the
            // format.
            tex.setPixel(x, y, qPremultiply(qRgba(r, g, b, a)));
        }
    return tex;
}

// positions and texCoords run in parallel, one entry per vertex, row by row; every three indices
// form a triangle. The indices are 16 bits wide, which limits a grid to 65536 vertices.
struct Grid {
    std::vector<QPointF> positions, texCoords;
    std::vector<std::uint16_t> indices;
};

// columns × rows cells over rect; texture coordinates = position × ratio.
Grid grid(QRectF rect, int columns, int rows, double ratio)
{
    Grid g;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            // Both loops include their upper bound, giving (columns + 1) × (rows + 1) vertices,
            // with the last ones on the right and bottom edges of rect.
            const QPointF p(rect.left() + rect.width() * i / columns, rect.top() + rect.height() * j / rows);
            g.positions.push_back(p);
            g.texCoords.push_back(p * ratio);
        }
    // A row holds columns + 1 vertices: with 3 columns, vertex (1, 2) is 2 · 4 + 1 = 9.
    const auto at = [columns](int i, int j) { return std::uint16_t(j * (columns + 1) + i); };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // The two triangles of a cell share the diagonal from (i, j) to (i + 1, j + 1) and go
            // round in the same direction.
            g.indices.insert(g.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            g.indices.insert(g.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return g;
}

// QImage::pixel returns the stored premultiplied value for this format, so both arguments are
// compared in premultiplied form.
int maxChannelDelta(QRgb a, QRgb b)
{
    return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Paths through drawMesh: straight into the painter's image, or through a
// scratch image (a clip that covers everything forces it).
enum class Route { direct, scratch };

// The clip is set before draw runs, hence in untransformed coordinates: a translate or scale
// inside draw does not move it. The painter ends on return, after which the caller may read the
// image.
void withPainter(QImage &image, Route route, const std::function<void(QPainter &)> &draw)
{
    QPainter p(&image);
    if (route == Route::scratch)
        p.setClipRect(QRectF(-10, -10, 10000, 10000));
    draw(p);
}

TEST(Mesh, IdentityWarpReproducesItsTextureAtTwiceTheScale)
{
    const QImage tex = patternTexture(90, 140);
    // 45 × 70 logical units at ratio 2 are 90 × 140 device pixels, so each pixel centre meets a
    // texel centre and filtering should change nothing. Neither 7 columns nor 11 rows divide the
    // size evenly, so inner vertices fall between pixels and the interpolation is really put to
    // work.
    const Grid g = grid(QRectF(0, 0, 45, 70), 7, 11, 2.0);
    for (const Route route : {Route::direct, Route::scratch}) {
        QImage out(90, 140, QImage::Format_ARGB32_Premultiplied);
        out.setDevicePixelRatio(2);
        // A new QImage holds undefined pixels, so it has to be cleared before anything is blended
        // over it.
        out.fill(0);
        withPainter(out, route, [&](QPainter &p) {
            drawMesh(p, TexturedMesh{g.positions, g.texCoords, g.indices}, tex);
        });
        int worst = 0;
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x)
                worst = std::max(worst, maxChannelDelta(out.pixel(x, y), tex.pixel(x, y)));
        EXPECT_LE(worst, 2) << int(route);
    }
}

TEST(Mesh, BilinearSamplingBlendsNeighboursAndClampsAtTheEdges)
{
    QImage tex(2, 1, QImage::Format_ARGB32_Premultiplied);
    tex.setPixel(0, 0, 0xFF000000);
    tex.setPixel(1, 0, 0xFFFFFFFF);
    // Texture x runs −1 .. 3 across 8 pixels: clamped black, a ramp, clamped white.
    const std::vector<QPointF> pos{{0, 0}, {8, 0}, {8, 1}, {0, 1}};
    // A texture y of 0.5 is the centre of the single row, which leaves the blend to the horizontal
    // direction alone.
    const std::vector<QPointF> tc{{-1, 0.5}, {3, 0.5}, {3, 0.5}, {-1, 0.5}};
    const std::vector<std::uint16_t> idx{0, 1, 2, 0, 2, 3};
    QImage out(8, 1, QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    rasterize(out, QTransform(), TexturedMesh{pos, tc, idx}, tex);
    // Pixel centre x + 0.5 samples texture x at (x + 0.5) / 2 − 1.
    const int expected[8] = {0, 0, 0, 64, 191, 255, 255, 255};
    // Texel centres are at 0.5 and 1.5. Pixel 3 samples 0.75, a quarter of the way, giving 255 / 4
    // ≈ 64; pixel 4 samples 1.25, giving 191; pixel 2 samples 0.25, before the first centre, and
    // stays black.
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(qRed(out.pixel(x, 0)), expected[x], 1) << x;
}

TEST(Mesh, VertexColoursAreExactAtTheVerticesAndModulatedByThePaint)
{
    // A 4 × 4 grid of vertices on pixel centres, 10 px apart; the inner four
    // vertices' pixels belong to exactly one of the triangles around them.
    Grid g = grid(QRectF(5.5, 5.5, 30, 30), 3, 3, 1.0);
    std::vector<QRgb> colors;
    // Odd vertices are opaque and even ones translucent, so the four inner vertices cover both:
    // alpha 255, 144, 255 and 176 for 5, 6, 9 and 10.
    for (int i = 0; i < 16; ++i)
        colors.push_back(qRgba(i * 16, 255 - i * 13, (i * 71) % 256, i % 2 ? 255 : 96 + i * 8));
    for (const QRgb paint : {QRgb(0xFFFFFFFF), QRgb(0xC080FF40)}) {
        QImage out(41, 41, QImage::Format_ARGB32_Premultiplied);
        out.fill(0);
        rasterize(out, QTransform(), ColoredMesh{g.positions, colors, g.indices, paint});
        for (const int v : {5, 6, 9, 10}) {
            const QRgb c = colors[size_t(v)];
            // Paint and vertex colour are multiplied channel by channel before premultiplying.
            // Vertex 6 has alpha 144, and a paint alpha of 192 makes it 144 · 192 / 255 ≈ 108.
            const int a = qRound(qAlpha(c) * qAlpha(paint) / 255.0);
            const QRgb expected =
                qPremultiply(qRgba(qRound(qRed(c) * qRed(paint) / 255.0), qRound(qGreen(c) * qGreen(paint) / 255.0),
                                   qRound(qBlue(c) * qBlue(paint) / 255.0), a));
            const QPointF at = g.positions[size_t(v)];
            // A vertex at 15.5 truncates to pixel 15, the one whose centre it is.
            EXPECT_LE(maxChannelDelta(out.pixel(int(at.x()), int(at.y())), expected), 1)
                << v << " paint " << std::hex << paint;
        }
    }
}

// What the blend formulas give for premultiplied colours.
QRgb expectedBlend(QRgb s, QRgb d, MeshComposite mode)
{
    const double sa = qAlpha(s) / 255.0, da = qAlpha(d) / 255.0;
    const auto ch = [&](int shift) {
        const double sc = ((s >> shift) & 0xFF) / 255.0, dc = ((d >> shift) & 0xFF) / 255.0;
        // The formulas serve the alpha channel too: with sc = sa and dc = da, multiply reduces to
        // sa + da − sa · da, the same alpha that source-over gives.
        const double v =
            mode == MeshComposite::sourceOver ? sc + dc * (1 - sa) : sc * (1 - da) + dc * (1 - sa) + sc * dc;
        // Without the cap a sum slightly above 1 could round to 256 and spill into the channel
        // above.
        return std::uint32_t(std::lround(std::min(v, 1.0) * 255)) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

TEST(Mesh, CompositesByTheSourceOverAndMultiplyFormulas)
{
    const std::vector<QPointF> pos{{0, 0}, {6, 0}, {6, 6}, {0, 6}};
    const std::vector<std::uint16_t> idx{0, 1, 2, 0, 2, 3};
    struct Case {
        QRgb source, dest; // non-premultiplied
    };
    // The pairs cover opaque on opaque, translucent on opaque, translucent on translucent, an
    // empty destination, where both modes leave just the source, and opaque black on translucent
    // white.
    for (const Case c : {Case{0xFF336699, 0xFFCCAA22}, Case{0x80FF8000, 0xFF4080C0}, Case{0xC0102030, 0x60F0E0D0},
                         Case{0x40FFFFFF, 0x00000000}, Case{0xFF000000, 0x80FFFFFF}}) {
        const std::vector<QRgb> colors(4, c.source);
        for (const MeshComposite mode : {MeshComposite::sourceOver, MeshComposite::multiply}) {
            // For the first pair the red channel is 0x33 over 0xCC: source-over gives 51, multiply
            // gives 51 · 204 / 255 ≈ 41.
            const QRgb expected = expectedBlend(qPremultiply(c.source), qPremultiply(c.dest), mode);
            for (const Route route : {Route::direct, Route::scratch}) {
                QImage out(6, 6, QImage::Format_ARGB32_Premultiplied);
                out.fill(qPremultiply(c.dest));
                withPainter(out, route, [&](QPainter &p) { drawMesh(p, ColoredMesh{pos, colors, idx}, mode); });
                // The centre of pixel (3, 3) lies exactly on the diagonal the two triangles share,
                // so painting it twice or not at all would show here as well.
                EXPECT_LE(maxChannelDelta(out.pixel(3, 3), expected), 1)
                    << std::hex << c.source << " over " << c.dest << " mode " << int(mode) << " route " << int(route);
            }
        }
    }
}

TEST(Mesh, PainterOpacityAndTransformApply)
{
    const std::vector<QPointF> pos{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<QRgb> colors(4, 0xFFFF0000);
    const std::vector<std::uint16_t> idx{0, 1, 2, 0, 2, 3};
    for (const Route route : {Route::direct, Route::scratch}) {
        QImage out(20, 20, QImage::Format_ARGB32_Premultiplied);
        out.fill(0);
        withPainter(out, route, [&](QPainter &p) {
            // Translation first, then scale: the 4 × 4 square lands on device pixels 10 .. 17 by 6
            // .. 13. The four pixels read below are two of its corners and two just outside.
            p.translate(10, 6);
            p.scale(2, 2);
            p.setOpacity(0.5);
            drawMesh(p, ColoredMesh{pos, colors, idx});
        });
        EXPECT_EQ(out.pixel(9, 10), 0u);
        EXPECT_NEAR(qAlpha(out.pixel(10, 6)), 128, 1);
        EXPECT_NEAR(qAlpha(out.pixel(17, 13)), 128, 1);
        EXPECT_EQ(out.pixel(18, 14), 0u);
    }
}

TEST(Mesh, StaysInsideAnAntialiasedClipPath)
{
    // The mesh covers the whole image with one opaque colour, so the alpha left in a pixel is the
    // clip's coverage alone.
    const Grid g = grid(QRectF(0, 0, 40, 40), 4, 4, 1.0);
    const std::vector<QRgb> colors(g.positions.size(), 0xFF2060E0);
    QImage out(80, 80, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(2);
    out.fill(0);
    QPainterPath clip;
    clip.addEllipse(QPointF(20, 20), 12, 8);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(clip);
        drawMesh(p, ColoredMesh{g.positions, colors, g.indices});
    }
    // Inside an ellipse 1 px smaller everything is painted, outside one 1 px
    // larger nothing is.
    const auto inEllipse = [](QPointF c, double rx, double ry) {
        // Works in logical units, where the clip has radii 12 and 8; device pixel centres are
        // halved before they are passed in.
        const double dx = (c.x() - 20) / rx, dy = (c.y() - 20) / ry;
        return dx * dx + dy * dy <= 1;
    };
    int inside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const QPointF centre((x + 0.5) / 2, (y + 0.5) / 2);
            const int a = qAlpha(out.pixel(x, y));
            // Pixels between the two test ellipses hold the antialiased rim and are not checked.
            if (!inEllipse(centre, 13, 9)) {
                EXPECT_EQ(a, 0) << x << "," << y;
            }
            if (inEllipse(centre, 11, 7)) {
                EXPECT_EQ(a, 255) << x << "," << y;
                // Counted so that the test cannot pass by finding no pixel inside.
                ++inside;
            }
        }
    // The inner ellipse covers some 970 device pixels.
    EXPECT_GT(inside, 900);
}

// Seams and double blending show in a half-transparent mesh: every covered
// pixel has exactly the mesh's alpha, and the covered pixels are those whose
// centres lie inside the outline.
TEST(Mesh, SharedEdgesLeaveNoGapAndNoOverlap)
{
    struct Shape {
        const char *name;
        std::vector<QPointF> positions;
        std::vector<std::uint16_t> indices;
    };
    std::vector<Shape> shapes;
    shapes.push_back({"slanted quad", {{2.3, 1.7}, {27.9, 4.1}, {25.2, 29.6}, {3.6, 22.05}}, {0, 1, 2, 0, 2, 3}});
    // Whole-number corners put the centres of all pixels with x = y exactly on the shared
    // diagonal, the hardest case for deciding which triangle owns a pixel.
    shapes.push_back({"pixel-aligned quad", {{2, 2}, {28, 2}, {28, 28}, {2, 28}}, {0, 1, 2, 2, 3, 0}});
    Shape fan{"fan", {{15.25, 15.5}}, {}};
    for (int i = 0; i < 9; ++i) {
        const double angle = i * 2 * M_PI / 9 + 0.1;
        fan.positions.push_back({15.25 + 12.7 * std::cos(angle), 15.5 + 12.3 * std::sin(angle)});
        // The last triangle wraps round to rim vertex 1: for i = 8 the indices are 0, 9, 1.
        fan.indices.insert(fan.indices.end(), {0, std::uint16_t(1 + i), std::uint16_t(1 + (i + 1) % 9)});
    }
    shapes.push_back(fan);
    // A warped 3 × 5 grid in the texture's pixels, as a leg's mesh is.
    Grid warped = grid(QRectF(3, 2, 24, 26), 3, 5, 1.0);
    // Both shifts are computed from the old position before it changes. Neighbouring cells use the
    // same moved vertices, so the warp itself opens no gaps.
    for (QPointF &p : warped.positions)
        p += QPointF(std::sin(p.y() * 0.37) * 1.7, std::cos(p.x() * 0.41) * 0.9);
    shapes.push_back({"warped grid", warped.positions, warped.indices});

    for (const Shape &shape : shapes) {
        QPainterPath outline;
        // With the winding rule the outline is the union of the triangles; the default odd-even
        // rule would turn an area covered twice into a hole.
        outline.setFillRule(Qt::WindingFill);
        std::vector<std::pair<QPointF, QPointF>> edges;
        for (size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
            const QPolygonF tri{shape.positions[shape.indices[i]], shape.positions[shape.indices[i + 1]],
                                shape.positions[shape.indices[i + 2]]};
            outline.addPolygon(tri);
            outline.closeSubpath();
            for (int k = 0; k < 3; ++k)
                edges.emplace_back(tri[k], tri[(k + 1) % 3]);
        }
        const auto nearAnEdge = [&edges](QPointF c) {
            for (const auto &[a, b] : edges) {
                const QPointF ab = b - a;
                // The point is projected onto the edge, and t is clamped to 0 .. 1 so that beyond
                // either end the distance is taken to the end point.
                const double t = std::clamp(QPointF::dotProduct(c - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
                const QPointF d = c - (a + ab * t);
                if (std::hypot(d.x(), d.y()) < 1e-3)
                    return true;
            }
            return false;
        };
        const std::vector<QRgb> colors(shape.positions.size(), 0x80FFFFFF);
        QImage out(32, 32, QImage::Format_ARGB32_Premultiplied);
        out.fill(0);
        rasterize(out, QTransform(), ColoredMesh{shape.positions, colors, shape.indices});
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int a = qAlpha(out.pixel(x, y));
                // One layer leaves 128 on the cleared image. A second would give about 128 + 128 ·
                // 127 / 255 ≈ 192, so any other value than 0 or 128 reveals a pixel painted more
                // than once.
                ASSERT_TRUE(a == 0 || a == 128) << shape.name << " double blend at " << x << "," << y;
                const QPointF c(x + 0.5, y + 0.5);
                // Centres right on an edge may go either way.
                const bool nearEdge = nearAnEdge(c);
                if (!nearEdge) {
                    EXPECT_EQ(a == 128, outline.contains(c)) << shape.name << " at " << x << "," << y;
                }
            }
    }
}

// A texture of transparent, opaque and half-transparent bands (as a leg's has
// transparent margins and an opaque middle), sampled at texel centres so that
// every pixel takes one texel: over a patterned destination, transparency
// leaves it, opacity replaces it and the rest blends, on both routes.
TEST(Mesh, TransparentTexelsLeaveTheDestinationAndOpaqueOnesReplaceIt)
{
    QImage tex(24, 16, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) {
            // Columns 0 .. 5 are transparent, 6 .. 13 opaque and the rest have alpha 90 to 120,
            // varying by row.
            const int a = x < 6 ? 0 : x < 14 ? 255 : 90 + 10 * (y % 4);
            tex.setPixel(x, y, qPremultiply(qRgba((x * 41) % 256, (y * 67) % 256, (x * y * 13) % 256, a)));
        }
    const Grid g = grid(QRectF(0, 0, 24, 16), 3, 2, 1.0);
    // A function rather than a stored image, so the original value can be computed again after the
    // draw has changed the pixel. Alpha runs from 120 to 235, so the destination is translucent
    // everywhere.
    const auto destination = [](int x, int y) { return qPremultiply(qRgba(x * 9, y * 13, 200, 120 + x * 5)); };
    for (const Route route : {Route::direct, Route::scratch}) {
        QImage out(tex.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                out.setPixel(x, y, destination(x, y));
        withPainter(out, route, [&](QPainter &p) {
            drawMesh(p, TexturedMesh{g.positions, g.texCoords, g.indices}, tex);
        });
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QRgb s = tex.pixel(x, y), d = destination(x, y);
                // Transparent and opaque texels must give exact results, while only the blended
                // ones get a tolerance of 1.
                if (qAlpha(s) == 0)
                    EXPECT_EQ(out.pixel(x, y), d) << x << "," << y << " route " << int(route);
                else if (qAlpha(s) == 255)
                    EXPECT_EQ(out.pixel(x, y), s) << x << "," << y << " route " << int(route);
                else
                    EXPECT_LE(maxChannelDelta(out.pixel(x, y), expectedBlend(s, d, MeshComposite::sourceOver)), 1)
                        << x << "," << y << " route " << int(route);
            }
    }
}

// The scratch route reuses its pixels from draw to draw: a small triangle drawn
// after a large opaque mesh (a different width, so rows fall elsewhere) shows
// nothing of it, outside the triangle or inside; so does a colour mesh.
TEST(Mesh, ScratchDrawsLeaveNothingForTheNext)
{
    const QImage tex = patternTexture(60, 60);
    QImage opaque(60, 60, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(0xFFFF00FF);
    const Grid large = grid(QRectF(0, 0, 60, 60), 4, 4, 1.0);
    const std::vector<QPointF> tri{{10, 10}, {40, 12}, {14, 38}};
    // All three vertices sample the centre of texel (0, 0), so the whole triangle has one known
    // colour.
    const std::vector<QPointF> triTex{{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}};
    const std::vector<std::uint16_t> triIdx{0, 1, 2};
    const std::vector<QRgb> triColors(3, 0x00000000); // drawn, but transparent
    QImage first(60, 60, QImage::Format_ARGB32_Premultiplied);
    first.fill(0);
    withPainter(first, Route::scratch, [&](QPainter &p) {
        drawMesh(p, TexturedMesh{large.positions, large.texCoords, large.indices}, opaque);
    });
    // Makes sure the large opaque mesh was really drawn, since otherwise there would be nothing to
    // leave behind.
    ASSERT_EQ(first.pixel(30, 30), 0xFFFF00FFu);
    for (const bool textured : {true, false}) {
        QImage out(60, 60, QImage::Format_ARGB32_Premultiplied);
        out.fill(0);
        withPainter(out, Route::scratch, [&](QPainter &p) {
            if (textured)
                drawMesh(p, TexturedMesh{tri, triTex, triIdx}, tex);
            else
                drawMesh(p, ColoredMesh{tri, triColors, triIdx});
        });
        // The textured triangle shows texel (0, 0), which has alpha 120 and so differs from an
        // empty pixel. The colour mesh is transparent, so there every nonzero pixel counts as
        // stray.
        const QRgb inside = textured ? tex.pixel(0, 0) : 0u;
        EXPECT_EQ(out.pixel(20, 20), inside) << textured;
        int stray = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                stray += out.pixel(x, y) != 0 && out.pixel(x, y) != inside;
        EXPECT_EQ(stray, 0) << textured;
        // Fill the scratch again for the next round.
        withPainter(first, Route::scratch, [&](QPainter &p) {
            drawMesh(p, TexturedMesh{large.positions, large.texCoords, large.indices}, opaque);
        });
    }
}

TEST(Mesh, SkipsBadIndicesAndDegenerateTriangles)
{
    const std::vector<QPointF> pos{{0, 0}, {8, 0}, {8, 8}, {4, 4}};
    const std::vector<QRgb> colors(4, 0xFFFFFFFF);
    // The first triangle names vertex 9 of only four; the second has no area, since (4, 4) lies on
    // the line from (0, 0) to (8, 8). The good one comes last, which shows that drawing goes on
    // after the skipped ones.
    const std::vector<std::uint16_t> idx{0, 1, 9, 0, 3, 2, 0, 1, 2};
    QImage out(8, 8, QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    rasterize(out, QTransform(), ColoredMesh{pos, colors, idx});
    // Only the upper right half belongs to the remaining triangle: (6, 1) is in it, (1, 6) is not.
    EXPECT_EQ(out.pixel(6, 1), 0xFFFFFFFFu);
    EXPECT_EQ(out.pixel(1, 6), 0u);
}

} // namespace
} // namespace orvane::canvas
