#pragma once

#include "shared/design/ascii_ocean/ocean_renderer.h"

#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSize>
#include <cstdint>

class QSGTexture;

namespace orvane::ocean {

// The atlas texture times each vertex's premultiplied colour, blended
// source-over.
class SpriteMaterial : public QSGMaterial {
public:
    SpriteMaterial();
    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override;

    QSGTexture *texture = nullptr; // owned by the node
};

// One vertex of a sprite quad: logical position, normalised atlas position
// and the premultiplied colour.
struct SpriteVertex {
    float x;
    float y;
    float u;
    float v;
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;
};

// The whole batch as one geometry node: two triangles per sprite, rebuilt
// from the hub's batch each frame.
class SpriteNode : public QSGGeometryNode {
public:
    SpriteNode();
    ~SpriteNode() override;

    // Takes ownership of the texture (the previous one is deleted).
    void setAtlasTexture(QSGTexture *texture, QSize atlasPixels);
    // Rebuilds the vertices of the batch (positions in logical pixels).
    void setSprites(const Sprites &sprites);

    int spriteCount() const { return m_count; }

private:
    QSGGeometry m_geometry;
    SpriteMaterial m_material;
    QSize m_atlasPixels;
    int m_count = 0;
};

// Writes the six vertices of every sprite: the quad from its position to its
// position plus its rectangle times the batch's scale, with the rectangle's
// corners over the atlas size as texture positions. Exposed for tests.
void writeSpriteVertices(SpriteVertex *out, const Sprites &sprites, QSize atlasPixels);

} // namespace orvane::ocean
