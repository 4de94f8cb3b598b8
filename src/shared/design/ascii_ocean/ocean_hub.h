#pragma once

#include "shared/design/ascii_ocean/ocean_renderer.h"
#include "shared/design/ascii_ocean/ocean_world.h"

#include <QImage>
#include <QObject>
#include <QPicture>
#include <QSizeF>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace orvane::ocean {

// Elapsed microseconds of a monotonic stopwatch.
using MicrosClock = std::function<qint64()>;

// The one ocean every backdrop shows: the world, the renderer, the sprite
// batch, the atlas and the grid picture, shared by all views of the process.
// Views configure it on every layout, pace it from their own 41 ms timers and
// draw its batch; the 40 ms acceptance rule makes it advance once per period
// however many views tick. GUI thread only (the scene graph reads it while
// the GUI thread is blocked in its sync).
class OceanHub : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 minTickMicros = 40'000; // a coarse 41 ms timer fires from about 40 ms on
    static constexpr double stepSeconds = 1.0 / 60;
    static constexpr int maxSteps = 4;
    static constexpr double maxDt = 0.1;
    static constexpr double warmSeconds = 4.0; // the still frame's world is at least this old
    static constexpr int warmSteps = 240;
    static constexpr double maxDpr = 3.0;
    // Beyond any screen: a runaway layout must not size the cell grids and
    // the grid image past what memory holds.
    static constexpr double maxExtent = 8192;

    // The process's hub, created on first use (unseeded, on a stopwatch
    // started then) and never destroyed.
    static OceanHub &instance();
    // Makes `hub` the process's hub until the returned guard goes; views take
    // the hub when they are created (tests and screenshots use a seeded one).
    class Override {
    public:
        explicit Override(OceanHub *hub);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        OceanHub *m_previous;
    };

    OceanHub(OceanDraw draw, MicrosClock clock);
    ~OceanHub() override;

    World world;
    OceanRenderer renderer;
    Sprites sprites;
    std::optional<Atlas> atlas;
    std::optional<QPicture> picture;
    QSizeF size{0, 0}; // only grows, per axis
    double dpr = 0;
    Palette palette{true, 0.7};
    std::optional<qint64> last; // clock reading of the last accepted advance
    double acc = 0;             // simulated seconds owed to the world
    bool rendered = false;      // a frame was rendered since the atlas was rebuilt or the palette changed

    // Fits the hub to a layout size (logical pixels), a palette and a device
    // pixel ratio. An empty or unbounded size changes nothing.
    void configure(QSizeF layout, bool dark, double devicePixelRatio);
    // Advances by the clock (each view's timer calls this).
    void advanceNow();
    // Advances to `nowMicros` on the hub's clock: at most one accepted advance
    // per 40 ms, in fixed 1/60 s steps, at most four at a time.
    void advance(qint64 nowMicros);
    // The reduced-motion frame: a world at least 4 s old, rendered once.
    void still();

    // The reference drawing: the grid picture, then every sprite of the batch.
    void paint(QPainter &painter) const;
    // The sprites alone, one QPainter draw each.
    void paintSprites(QPainter &painter) const;

    // The grid picture rasterised at size · dpr device pixels (premultiplied,
    // transparent between the lines); made once per grid and kept.
    const QImage &gridImage();

    // Bumped whenever the atlas or the grid is replaced, so that views know
    // when to upload a new texture.
    quint64 atlasGeneration() const { return m_atlasGeneration; }
    quint64 gridGeneration() const { return m_gridGeneration; }
    // Steps the last accepted advance ran (0 when the last call was skipped).
    int lastSteps() const { return m_lastSteps; }
    qint64 nowMicros() const { return m_clock(); }

signals:
    // A new frame, grid or atlas: every view repaints.
    void changed();

private:
    void stepWorld();
    void renderFrame(double dt);

    MicrosClock m_clock;
    QImage m_gridImage;
    quint64 m_gridImageGeneration = 0;
    quint64 m_atlasGeneration = 0;
    quint64 m_gridGeneration = 0;
    int m_lastSteps = 0;
};

} // namespace orvane::ocean
