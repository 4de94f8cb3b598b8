/*
 * Puts a batch of glyph sprites on screen through Qt Quick's scene graph as one draw of textured
 * triangles. SpriteNode holds the geometry and material by value; setAtlasTexture supplies the
 * texture and its pixel size, and setSprites turns the batch into vertices with that size. The
 * texture therefore has to be set before the sprites that use it, or their texture positions are
 * scaled by the old size. At draw time the material creates the shader object, which copies matrix
 * and opacity into the uniform buffer and binds the atlas.
 */
#include "shared/design/ascii_ocean/ocean_node.h"

#include <QSGMaterialShader>
#include <QSGTexture>
#include <cstring>

namespace orvane::ocean {

namespace {

class SpriteShader : public QSGMaterialShader {
public:
    SpriteShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/orvane/ocean/shaders/ocean_sprite.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/orvane/ocean/shaders/ocean_sprite.frag.qsb"));
    }

    // Copies just the parts marked dirty and reports whether the buffer was touched; the other
    // bytes keep their earlier values. The offsets must match the shader's uniform block: a
    // 64-byte matrix of 16 floats, then the opacity at byte 64.
    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        QByteArray *buf = state.uniformData();
        bool changed = false;
        if (state.isMatrixDirty()) {
            const QMatrix4x4 m = state.combinedMatrix();
            std::memcpy(buf->data(), m.constData(), 64);
            changed = true;
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(buf->data() + 64, &opacity, 4);
            changed = true;
        }
        return changed;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        if (binding != 1)
            return;
        auto *material = static_cast<SpriteMaterial *>(newMaterial);
        // Queues a pending upload of the atlas image for this frame; without it the texture could
        // be sampled before its pixels reach the GPU.
        if (material->texture)
            material->texture->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = material->texture;
    }
};

// Describes SpriteVertex to the scene graph, so order, types and stride must change together with
// that struct: two floats, two floats and four bytes, 20 bytes in all. The set is static because
// QSGGeometry keeps a reference to it.
const QSGGeometry::AttributeSet &spriteAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::UnsignedByteType,
                                                        QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, int(sizeof(SpriteVertex)), attributes};
    return set;
}

} // namespace

SpriteMaterial::SpriteMaterial()
{
    setFlag(Blending, true);
}

QSGMaterialType *SpriteMaterial::type() const
{
    // The address of this one static object identifies the material type, which lets the renderer
    // share a shader between instances and makes the cast in compare valid.
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *SpriteMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new SpriteShader;
}

int SpriteMaterial::compare(const QSGMaterial *other) const
{
    const auto *o = static_cast<const SpriteMaterial *>(other);
    if (texture == o->texture)
        return 0;
    // Different texture objects may still share a comparison key, in which case they count as
    // equal and may be batched; no texture counts as key 0.
    const qint64 a = texture ? texture->comparisonKey() : 0;
    const qint64 b = o->texture ? o->texture->comparisonKey() : 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The caller provides room for 6 · count vertices. An atlas dimension of zero gives texture
// positions of 0 instead of a division by zero.
void writeSpriteVertices(SpriteVertex *out, const Sprites &sprites, QSize atlasPixels)
{
    const float iw = atlasPixels.width() > 0 ? 1.0f / float(atlasPixels.width()) : 0.0f;
    const float ih = atlasPixels.height() > 0 ? 1.0f / float(atlasPixels.height()) : 0.0f;
    for (int i = 0; i < sprites.count; ++i) {
        const float *t = &sprites.transforms[std::size_t(4 * i)];
        const float *r = &sprites.rects[std::size_t(4 * i)];
        const std::uint32_t c = sprites.colors[std::size_t(i)];
        const std::uint32_t a = c >> 24;
        // Premultiplied, rounded like the CPU blit.
        const auto channel = [a](std::uint32_t v) { return std::uint8_t((v * a + 127) / 255); };
        const std::uint8_t cr = channel((c >> 16) & 0xFF);
        const std::uint8_t cg = channel((c >> 8) & 0xFF);
        const std::uint8_t cb = channel(c & 0xFF);
        const auto ca = std::uint8_t(a);
        const float x0 = t[2];
        const float y0 = t[3];
        // One scale, t[0], serves both axes, and t[2] and t[3] are the top left corner.
        const float x1 = x0 + (r[2] - r[0]) * t[0];
        const float y1 = y0 + (r[3] - r[1]) * t[0];
        const float u0 = r[0] * iw;
        const float v0 = r[1] * ih;
        const float u1 = r[2] * iw;
        const float v1 = r[3] * ih;
        SpriteVertex *q = out + 6 * i;
        q[0] = {x0, y0, u0, v0, cr, cg, cb, ca};
        q[1] = {x1, y0, u1, v0, cr, cg, cb, ca};
        q[2] = {x0, y1, u0, v1, cr, cg, cb, ca};
        q[3] = {x1, y0, u1, v0, cr, cg, cb, ca};
        q[4] = {x1, y1, u1, v1, cr, cg, cb, ca};
        q[5] = {x0, y1, u0, v1, cr, cg, cb, ca};
    }
}

SpriteNode::SpriteNode() : m_geometry(spriteAttributes(), 0)
{
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    setGeometry(&m_geometry);
    setMaterial(&m_material);
}

SpriteNode::~SpriteNode()
{
    delete m_material.texture;
}

void SpriteNode::setAtlasTexture(QSGTexture *texture, QSize atlasPixels)
{
    // Setting the current texture again must return here, since the delete below would free the
    // very object being set.
    if (texture == m_material.texture)
        return;
    delete m_material.texture;
    m_material.texture = texture;
    if (texture) {
        texture->setFiltering(QSGTexture::Linear);
        texture->setHorizontalWrapMode(QSGTexture::ClampToEdge);
        texture->setVerticalWrapMode(QSGTexture::ClampToEdge);
    }
    m_atlasPixels = atlasPixels;
    markDirty(DirtyMaterial);
}

void SpriteNode::setSprites(const Sprites &sprites)
{
    m_count = sprites.count;
    // Allocating zero vertices for an empty batch clears what the previous frame drew.
    m_geometry.allocate(6 * m_count);
    if (m_count > 0)
        writeSpriteVertices(static_cast<SpriteVertex *>(m_geometry.vertexData()), sprites, m_atlasPixels);
    markDirty(DirtyGeometry);
}

} // namespace orvane::ocean
