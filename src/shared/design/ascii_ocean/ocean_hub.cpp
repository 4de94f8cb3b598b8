#include "shared/design/ascii_ocean/ocean_hub.h"

#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvane::ocean {

namespace {

OceanHub *&current()
{
    static OceanHub *hub = nullptr;
    return hub;
}

OceanHub *makeProcessHub()
{
    auto stopwatch = std::make_shared<QElapsedTimer>();
    stopwatch->start();
    // Kept for the process's lifetime: every backdrop reuses it.
    return new OceanHub(entropyDraw(), [stopwatch] { return stopwatch->nsecsElapsed() / 1000; });
}

} // namespace

OceanHub &OceanHub::instance()
{
    OceanHub *&hub = current();
    if (!hub) {
        static OceanHub *const process = makeProcessHub();
        hub = process;
    }
    return *hub;
}

OceanHub::Override::Override(OceanHub *hub) : m_previous(current())
{
    current() = hub;
}

OceanHub::Override::~Override()
{
    current() = m_previous;
}

OceanHub::OceanHub(OceanDraw draw, MicrosClock clock) : world(std::move(draw)), m_clock(std::move(clock)) {}

OceanHub::~OceanHub() = default;

void OceanHub::configure(QSizeF layout, bool dark, double devicePixelRatio)
{
    if (!std::isfinite(layout.width()) || !std::isfinite(layout.height()) || layout.width() <= 0 ||
        layout.height() <= 0)
        return;
    const double lw = std::min(layout.width(), maxExtent);
    const double lh = std::min(layout.height(), maxExtent);
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0)
        return;
    const double w = std::max(lw, size.width());
    const double h = std::max(lh, size.height());
    const bool grew = w != size.width() || h != size.height();
    if (grew) {
        size = QSizeF(w, h);
        renderer.resize(w, h);
        // After the renderer, so that the world sees the new cell size.
        world.resize(w, h, renderer.cellW, renderer.cellH);
    }
    const bool wasDark = palette.dark;
    palette = Palette::forDark(dark);
    bool visible = false;
    if (grew || devicePixelRatio != dpr) {
        dpr = devicePixelRatio;
        atlas = Atlas::build(renderer, dpr);
        sprites.atlasRects = atlas->rects;
        sprites.scale = float(atlas->scale);
        sprites.reset();
        rendered = false;
        ++m_atlasGeneration;
        visible = true;
    }
    if (dark != wasDark) {
        // The batch holds the old palette's colours: the next still frame or
        // advance must render again.
        rendered = false;
        visible = true;
    }
    if (grew || dark != wasDark || !picture || visible) {
        picture = renderer.gridPicture(palette.grid(), w, h, dpr);
        ++m_gridGeneration;
        visible = true;
    }
    if (visible)
        emit changed();
}

void OceanHub::advanceNow()
{
    advance(m_clock());
}

void OceanHub::stepWorld()
{
    world.time += stepSeconds;
    world.rebuildHash();
    world.stepFish();
    world.stepSharks();
    world.respawn();
}

void OceanHub::renderFrame(double dt)
{
    renderer.render(world, sprites, palette, dt);
    rendered = true;
    emit changed();
}

void OceanHub::advance(qint64 nowMicros)
{
    m_lastSteps = 0;
    if (!atlas)
        return;
    if (last && nowMicros - *last < minTickMicros)
        return;
    const double dt = last ? std::min(double(nowMicros - *last) / 1e6, maxDt) : stepSeconds;
    last = nowMicros;
    acc += dt;
    int steps = 0;
    // A hair of tolerance: 41 ms is 2.46 steps, and sums of 1/60 must not
    // lose a step to rounding.
    while (acc >= stepSeconds - 1e-9 && steps < maxSteps) {
        stepWorld();
        acc -= stepSeconds;
        ++steps;
    }
    if (steps == maxSteps)
        acc = 0; // a stall's backlog is dropped, not carried
    acc = std::max(acc, 0.0);
    m_lastSteps = steps;
    renderFrame(dt);
}

void OceanHub::still()
{
    if (!atlas)
        return;
    // 240 sums of 1/60 fall a hair short of 4 s; half a step of slack keeps
    // a pre-warmed world from being warmed again by every later still frame.
    if (world.time < warmSeconds - stepSeconds / 2)
        for (int i = 0; i < warmSteps; ++i)
            stepWorld();
    renderFrame(stepSeconds);
}

const QImage &OceanHub::gridImage()
{
    if (!picture) {
        m_gridImage = QImage();
        return m_gridImage;
    }
    if (m_gridImageGeneration != m_gridGeneration || m_gridImage.isNull()) {
        const QSize px(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
        m_gridImage = QImage(px, QImage::Format_ARGB32_Premultiplied);
        m_gridImage.fill(Qt::transparent);
        QPainter p(&m_gridImage);
        p.scale(dpr, dpr);
        p.drawPicture(0, 0, *picture);
        p.end();
        m_gridImageGeneration = m_gridGeneration;
    }
    return m_gridImage;
}

void OceanHub::paint(QPainter &painter) const
{
    if (picture)
        painter.drawPicture(0, 0, *picture);
    paintSprites(painter);
}

void OceanHub::paintSprites(QPainter &painter) const
{
    if (!atlas || sprites.count == 0)
        return;
    // One sprite at a time: the slot, its white pixels replaced by the colour
    // at their coverage, drawn at 1/dpr.
    QImage slot;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int i = 0; i < sprites.count; ++i) {
        const float *r = &sprites.rects[std::size_t(4 * i)];
        const QRect source(int(std::lround(r[0])), int(std::lround(r[1])), int(std::lround(r[2] - r[0])),
                           int(std::lround(r[3] - r[1])));
        if (source.isEmpty())
            continue;
        slot = atlas->image.copy(source);
        {
            QPainter tint(&slot);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(slot.rect(), QColor::fromRgba(sprites.colors[std::size_t(i)]));
        }
        const float *t = &sprites.transforms[std::size_t(4 * i)];
        const double s = t[0];
        painter.drawImage(QRectF(t[2], t[3], source.width() * s, source.height() * s), slot);
    }
    painter.restore();
}

} // namespace orvane::ocean
