/*
 * Draws an animated sea of text characters whose picture depends only on the grid size and the
 * elapsed seconds. A repeating timer calls step(), which advances the time and requests a repaint,
 * and paint() turns the time into rows of text. sync() starts or stops that timer whenever the
 * motion setting, the foreground state, the visibility or the window changes.
 */
#include "shared/widgets/ocean/ascii_ocean.h"

#include "core/time/clock.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/app_foreground.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvane {

QStringList AsciiOceanFrame::render(int columns, int rows, double t)
{
    QStringList out;
    if (columns <= 0 || rows <= 0)
        return out;
    out.reserve(rows);
    const int levels = int(ramp.size());
    for (int y = 0; y < rows; ++y) {
        // 0 at the top, 1 at the bottom: the sea gets busier with depth.
        const double depth = rows > 1 ? double(y) / (rows - 1) : 1.0;
        QString line;
        line.reserve(columns);
        for (int x = 0; x < columns; ++x) {
            // The swell drifts right at about 5.6 columns a second (0.9 / 0.16), bent by the inner
            // sine, while the chop runs left at about 3.6 (1.7 / 0.47).
            const double swell = std::sin(x * 0.16 - t * 0.9 + std::sin(y * 0.45 + t * 0.35) * 1.6);
            const double chop = std::sin(x * 0.47 + y * 0.9 + t * 1.7);
            double v = 0.5 + 0.32 * swell + 0.18 * chop; // 0..1
            v *= 0.35 + 0.65 * depth;
            // The top row keeps 0.35 of its value and the bottom row all of it. A full 1.0 would
            // index one past the ramp, hence the clamp.
            const int i = std::clamp(int(v * levels), 0, levels - 1);
            line.append(QLatin1Char(ramp[i]));
        }
        out.append(line);
    }
    return out;
}

AsciiOcean::AsciiOcean(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    m_gateToken = AmbientMotion::subscribe([this] { sync(window()); });
    m_lifecycleToken = AppForeground::subscribe([this] { sync(window()); });
}

AsciiOcean::~AsciiOcean()
{
    // Both callbacks capture this item, so they must not outlive it.
    AmbientMotion::unsubscribe(m_gateToken);
    AppForeground::unsubscribe(m_lifecycleToken);
}

void AsciiOcean::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    update();
    emit darkChanged();
}

QColor AsciiOcean::inkColor() const
{
    QColor c = QColor::fromRgba(m_dark ? 0xFF7FB8E6 : 0xFF2F6A9A);
    c.setAlphaF(m_dark ? 0.22f : 0.16f);
    return c;
}

QFont AsciiOcean::font()
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(12);
    return f;
}

void AsciiOcean::paint(QPainter *p)
{
    const QFont f = font();
    const QFontMetricsF fm(f);
    const qreal cell = fm.horizontalAdvance(QLatin1Char('M'));
    const qreal line = fm.height();
    if (cell <= 0 || line <= 0 || width() <= 0 || height() <= 0)
        return;
    // Rounded up so a partial cell at the edge is still filled: 100 px at 7 px a cell gives 15
    // columns.
    const int columns = int(std::ceil(width() / cell));
    const int rows = int(std::ceil(height() / line));
    p->setFont(f);
    p->setPen(inkColor());
    const QStringList frame = AsciiOceanFrame::render(columns, rows, m_seconds);
    // drawText() takes the baseline, so the ascent moves each line down from its top.
    for (int y = 0; y < frame.size(); ++y)
        p->drawText(QPointF(0, y * line + fm.ascent()), frame[y]);
}

void AsciiOcean::sync(const QQuickWindow *window)
{
    const bool want = AmbientMotion::enabled() && AppForeground::isForeground() && isVisible() && window;
    if (want == isAnimating())
        return;
    if (want) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(false);
        m_timer->setCallback([this] { step(); });
        // Restarting the count here keeps the paused time out of the first step, so the waves
        // resume where they stopped.
        m_lastMs = Clock::instance().monotonicMs();
        m_timer->start(frameIntervalMs);
    } else {
        m_timer.reset();
    }
    emit animatingChanged();
}

void AsciiOcean::step()
{
    const qint64 now = Clock::instance().monotonicMs();
    m_seconds += double(now - m_lastMs) / 1000.0;
    m_lastMs = now;
    update();
}

void AsciiOcean::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange)
        sync(value.window);
    else if (change == ItemVisibleHasChanged)
        sync(window());
}

} // namespace orvane
