#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QTransform>
#include <cstdint>
#include <span>

class QPainter;

namespace orvane::canvas {

// Triangle meshes drawn the way QPainter cannot: every triangle carries its own
// texture coordinates (sampled bilinearly) or its own vertex colours
// (interpolated across the triangle). Triangles are not antialiased; a pixel
// belongs to a triangle when its centre lies inside it (top-left rule), so
// neighbouring triangles of one mesh meet without seams or double blending.

// How a mesh's colour lands on what is already drawn.
enum class MeshComposite {
    sourceOver, // the usual "over"
    multiply,   // premultiplied multiply: s·(1 − da) + d·(1 − sa) + s·d
};

// A textured mesh: positions in the painter's coordinates, texture coordinates
// in the texture's own pixels (0..width, 0..height; clamped at the edges), one
// index triple per triangle. The texture is ARGB32_Premultiplied.
struct TexturedMesh {
    std::span<const QPointF> positions;
    std::span<const QPointF> texCoords;
    std::span<const std::uint16_t> indices;
};

// A mesh of per-vertex colours (non-premultiplied 0xAARRGGBB), modulated by
// paintColor (white leaves them unchanged): each channel is vertex × paint.
struct ColoredMesh {
    std::span<const QPointF> positions;
    std::span<const QRgb> colors;
    std::span<const std::uint16_t> indices;
    QRgb paintColor = 0xFFFFFFFF;
};

// Draws through the painter: its transform places the mesh, and its clip (also
// an antialiased path clip) and opacity apply. Safe on any thread that owns
// the painter's device.
void drawMesh(QPainter &painter, const TexturedMesh &mesh, const QImage &texture,
              MeshComposite composite = MeshComposite::sourceOver);
void drawMesh(QPainter &painter, const ColoredMesh &mesh, MeshComposite composite = MeshComposite::sourceOver);

// The rasteriser underneath, without a painter: draws into a premultiplied
// ARGB32 image, positions mapped to its pixels by toDevice, no clip.
void rasterize(QImage &target, const QTransform &toDevice, const TexturedMesh &mesh, const QImage &texture,
               MeshComposite composite = MeshComposite::sourceOver);
void rasterize(QImage &target, const QTransform &toDevice, const ColoredMesh &mesh,
               MeshComposite composite = MeshComposite::sourceOver);

} // namespace orvane::canvas
