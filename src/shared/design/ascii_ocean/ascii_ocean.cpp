/*
 * Shows the shared ocean hub's frame in a Qt Quick item and drives the hub while animation is
 * allowed. Size, theme and window changes configure the hub, timer ticks advance it, and its
 * changed signal schedules a repaint. The paint step then turns the hub's state into scene-graph
 * nodes. Views on the same hub repaint together, whichever of them advanced it.
 */
#include "shared/design/ascii_ocean/ascii_ocean.h"

#include "core/time/clock.h"
#include "shared/design/ascii_ocean/ocean_blit.h"
#include "shared/design/ascii_ocean/ocean_hub.h"
#include "shared/design/ascii_ocean/ocean_node.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/app_foreground.h"
#include "shared/design/scene_graph_backend.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <cmath>

namespace orvane::ocean {

namespace {

// The view's nodes: under a GPU scene graph the grid image and the sprite
// batch above it; under the software renderer one image of the whole frame.
class OceanRootNode : public QSGNode {
public:
    // The renderer kind these nodes were built for; a mismatch makes updatePaintNode rebuild them.
    bool software = false;
    QSGImageNode *image = nullptr;
    SpriteNode *sprites = nullptr;
    // Owns the texture that the image node only points to.
    std::unique_ptr<QSGTexture> imageTexture;
    // Generations of the last uploads. The has flags cover the time before the first one, when 0
    // could equal a real generation.
    quint64 gridGeneration = 0;
    quint64 atlasGeneration = 0;
    bool hasGrid = false;
    bool hasAtlas = false;
};

QSize pixelSize(QSizeF logical, double dpr)
{
    // Subtracting 1e-6 keeps floating-point noise from adding a pixel: 100.0000001 gives 100,
    // while 100.2 gives 101.
    return QSize(int(std::ceil(logical.width() * dpr - 1e-6)), int(std::ceil(logical.height() * dpr - 1e-6)));
}

} // namespace

AsciiOcean::AsciiOcean(QQuickItem *parent) : QQuickItem(parent), m_hub(&OceanHub::instance())
{
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    setClip(true);
    connect(m_hub, &OceanHub::changed, this, &QQuickItem::update);
    // window() is read when the callback runs, so subscribing before the item has a window works
    // too.
    m_gateToken = AmbientMotion::subscribe([this] { syncTimer(window()); });
    m_lifecycleToken = AppForeground::subscribe([this] { syncTimer(window()); });
    // Made inside a window's tree, the item missed its scene change.
    if (window())
        syncTimer(window());
}

AsciiOcean::~AsciiOcean()
{
    // Both callbacks capture this, so they must be gone before the item is.
    AmbientMotion::unsubscribe(m_gateToken);
    AppForeground::unsubscribe(m_lifecycleToken);
}

void AsciiOcean::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    configureHub(window());
    update();
    emit darkChanged();
}

double AsciiOcean::devicePixelRatio() const
{
    const QQuickWindow *w = window();
    const double dpr = w ? w->effectiveDevicePixelRatio() : 1.0;
    return std::min(dpr > 0 ? dpr : 1.0, OceanHub::maxDpr);
}

void AsciiOcean::configureHub(const QQuickWindow *win)
{
    if (!m_hub || !win)
        return;
    const double dpr = win->effectiveDevicePixelRatio();
    m_hub->configure(size(), m_dark, std::min(dpr > 0 ? dpr : 1.0, OceanHub::maxDpr));
    // With motion off no timer will render, so a hub whose batch is out of date needs one still
    // frame.
    if (!AmbientMotion::enabled() && !m_hub->rendered)
        queueStill();
}

void AsciiOcean::queueStill()
{
    if (m_stillQueued)
        return;
    // One pending call serves any number of requests. It is bound to this item and is dropped if
    // the item is destroyed first.
    m_stillQueued = true;
    // After the current frame, as a post-frame callback would.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_stillQueued = false;
            // Checked again because, before this call ran, another view may have rendered or
            // motion may have been allowed again.
            if (m_hub && !AmbientMotion::enabled() && !m_hub->rendered)
                m_hub->still();
        },
        Qt::QueuedConnection);
}

void AsciiOcean::syncTimer(const QQuickWindow *win)
{
    const bool want = AmbientMotion::enabled() && AppForeground::isForeground() && isVisible() && win;
    if (!AmbientMotion::enabled() && m_hub && !m_hub->rendered && win)
        queueStill();
    // isAnimating() tells whether m_timer exists, so the signal below is emitted only when the
    // timer is made or dropped.
    if (want == isAnimating())
        return;
    if (want) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(false);
        m_timer->setCallback([this] {
            if (m_hub)
                m_hub->advanceNow();
        });
        m_timer->start(frameIntervalMs);
    } else {
        m_timer.reset();
    }
    emit animatingChanged();
}

QImage AsciiOcean::cpuFrame() const
{
    if (!m_hub || !m_hub->picture || width() <= 0 || height() <= 0)
        return {};
    OceanHub &hub = *m_hub;
    QImage frame(pixelSize(size(), hub.dpr), QImage::Format_ARGB32_Premultiplied);
    // Without an atlas a null image is passed, and the blitter then draws the grid alone.
    blitFrame(frame, hub.gridImage(), hub.atlas ? hub.atlas->image : QImage(), hub.sprites, hub.dpr);
    return frame;
}

QSGNode *AsciiOcean::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    // Deleting the old nodes and returning null leaves nothing on screen; the next drawable frame
    // builds them anew.
    if (!m_hub || !win || !m_hub->picture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    OceanHub &hub = *m_hub;
    const bool software = drawsWithSoftwareRenderer(win);
    auto *root = static_cast<OceanRootNode *>(old);
    if (root && root->software != software) {
        delete root;
        root = nullptr;
    }
    if (!root) {
        root = new OceanRootNode;
        root->software = software;
        root->image = win->createImageNode();
        root->image->setOwnsTexture(false);
        // Grid texels map one to one to device pixels, so nearest sampling keeps the lines
        // unblended.
        root->image->setFiltering(QSGTexture::Nearest);
        root->appendChildNode(root->image);
        if (!software) {
            root->sprites = new SpriteNode;
            root->appendChildNode(root->sprites);
        }
    }
    const QSize px = pixelSize(size(), hub.dpr);
    // The whole pixel size divided back by the ratio, so that a texel covers one device pixel: a
    // width of 100.3 at ratio 2 gives 201 pixels and a rectangle 100.5 wide.
    const QRectF rect(0, 0, px.width() / hub.dpr, px.height() / hub.dpr);
    if (software) {
        // The whole frame, blitted on the CPU.
        const QImage frame = cpuFrame();
        std::unique_ptr<QSGTexture> texture(win->createTextureFromImage(frame));
        // The node gets the new texture before the move below destroys the old one, so it is not
        // left pointing at a freed texture.
        root->image->setTexture(texture.get());
        root->imageTexture = std::move(texture);
        root->image->setSourceRect(QRectF(0, 0, frame.width(), frame.height()));
        root->image->setRect(rect);
        return root;
    }
    if (!root->hasGrid || root->gridGeneration != hub.gridGeneration()) {
        std::unique_ptr<QSGTexture> texture(win->createTextureFromImage(hub.gridImage()));
        root->image->setTexture(texture.get());
        root->imageTexture = std::move(texture);
        root->gridGeneration = hub.gridGeneration();
        root->hasGrid = true;
    }
    // The hub grows to the largest view, so its grid can exceed this item; only the top-left part
    // is shown.
    root->image->setSourceRect(QRectF(0, 0, px.width(), px.height()));
    root->image->setRect(rect);
    if (hub.atlas && (!root->hasAtlas || root->atlasGeneration != hub.atlasGeneration())) {
        root->sprites->setAtlasTexture(win->createTextureFromImage(hub.atlas->image), hub.atlas->image.size());
        root->atlasGeneration = hub.atlasGeneration();
        root->hasAtlas = true;
    }
    if (hub.atlas) {
        root->sprites->setSprites(hub.sprites);
    } else {
        // Static, so the batch's buffers are allocated once and not on each frame without an
        // atlas.
        static const Sprites none;
        root->sprites->setSprites(none);
    }
    return root;
}

void AsciiOcean::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        configureHub(window());
        update();
    }
}

void AsciiOcean::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A scene change carries the new window, which is null when the item leaves one; syncTimer
    // then drops the timer.
    const QQuickWindow *win = change == ItemSceneChange ? value.window : window();
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        configureHub(win);
        update();
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        syncTimer(win);
}

} // namespace orvane::ocean
