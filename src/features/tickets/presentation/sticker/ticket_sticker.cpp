#include "features/tickets/presentation/sticker/ticket_sticker.h"
#include "core/json/json_convert.h"
#include "shared/design/text_style.h"
#include <QGlyphRun>
#include <QRawFont>

#include "features/tickets/presentation/outlines/sticker_outlines.h"
#include "shared/design/motion/curves.h"
#include "shared/design/motion/spring_curve.h"
#include "shared/design/sticker_fonts.h"
#include "shared/widgets/avatar/sticker_spec.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMatrix4x4>
#include <QPainter>
#include <QPainterPath>
#include <QQmlContext>
#include <QQmlProperty>
#include <QtMath>
#include <boost/json.hpp>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace orvane::tickets {

namespace {

// ---- colours -----------------------------------------------------------------

QColor mix(const QColor &a, const QColor &b, double t)
{
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

QColor alpha(QRgb rgb, double a)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(a));
    return c;
}

QColor holo(int hue)
{
    return QColor::fromHslF(float(((hue % 360) + 360) % 360) / 360.0f, 0.64f, 0.75f);
}

// A gradient from the box-relative point −d to +d, where (−1, −1) is the
// box's top-left corner and (1, 1) its bottom-right.
QLinearGradient across(QPointF d)
{
    return QLinearGradient(QPointF(50 - 50 * d.x(), 50 - 50 * d.y()), QPointF(50 + 50 * d.x(), 50 + 50 * d.y()));
}

QLinearGradient evenly(QPointF d, std::initializer_list<QColor> colours)
{
    QLinearGradient g = across(d);
    const int n = int(colours.size());
    int i = 0;
    for (const QColor &c : colours)
        g.setColorAt(double(i++) / (n - 1), c);
    return g;
}

// ---- the person's seal ---------------------------------------------------------

struct SealColours {
    QBrush ground;
    QLinearGradient sheen;
    QLinearGradient foil;
    QColor engraving;
};

SealColours sealColours(const StickerStyle &style, QPointF tilt)
{
    SealColours c;
    const QColor ground = style.ground(), second = style.second();
    if (style.gradientRgb) {
        const double g = qDegreesToRadians(double(style.gradientAngle));
        QLinearGradient fill = across(QPointF(std::cos(g), std::sin(g)));
        fill.setColorAt(0, ground);
        fill.setColorAt(1, second);
        c.ground = fill;
    } else {
        c.ground = ground;
    }
    const QColor h0 = holo(style.hue), h42 = holo(style.hue + 42), h320 = holo(style.hue + 320);
    const double theta = qDegreesToRadians(double(style.angle)) + 0.55 * tilt.x() + 0.35 * tilt.y();
    const QPointF d(std::cos(theta), std::sin(theta));
    c.sheen = across(d);
    const auto at = [](QColor col, double a) {
        col.setAlphaF(float(a));
        return col;
    };
    c.sheen.setColorAt(0, at(h0, 0.12));
    c.sheen.setColorAt(0.35, at(h42, 0.18));
    c.sheen.setColorAt(0.52, at(Qt::white, 0.32));
    c.sheen.setColorAt(0.68, at(h320, 0.16));
    c.sheen.setColorAt(1.0, at(h0, 0.08));
    const QColor base = mix(ground, second, 0.5);
    c.foil = evenly(d, {mix(base, h0, 0.65), mix(base, h42, 0.65), mix(base, Qt::white, 0.65), mix(base, h320, 0.65),
                        mix(base, h0, 0.65)});
    c.engraving = mix(base, Qt::black, 0.3);
    c.engraving.setAlphaF(0.45f);
    return c;
}

void paintGlyph(QPainter &p, const StickerTexts &texts)
{
    if (!texts.layout || !texts.layout->glyph)
        return;
    p.save();
    p.translate(50, 50);
    p.scale(texts.glyphScale, texts.glyphScale);
    // The shadow is a faint white copy just below; at 0.4 units its blur
    // is under half a device pixel at the sizes stickers are shown. A colour
    // glyph would draw its copy in full colour, so it has none.
    if (!texts.layout->glyph->hasColourGlyphs()) {
        p.setPen(alpha(0xFFFFFFFF, 0.22));
        texts.layout->glyph->draw(p, QPointF(0, 0.35));
    }
    p.setPen(texts.layout->glyphColor);
    texts.layout->glyph->draw(p, QPointF(0, 0));
    p.restore();
}

// The engraving's two strokes, the outline's foil edge and the outline itself
// as coverage masks of one pixel size; recoloured on every paint.
struct SealMasks {
    QImage outline;
    QImage wide; // the engraving's dark stroke
    QImage foil; // the outline's foil edge and the engraving's foil stroke
};

QImage mask(int px, const std::function<void(QPainter &)> &draw)
{
    // Painted in full colour, where the rasteriser keeps its exact coverage,
    // and kept as alpha alone.
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(px / 100.0, px / 100.0);
        draw(p);
    }
    return image.convertToFormat(QImage::Format_Alpha8);
}

QPen pen(const QBrush &brush, double width)
{
    QPen pen(brush, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Painting happens on the user-interface thread or, inside a scene graph
// sync, on a render thread while that one waits; the lock keeps the map
// whole should two windows' syncs ever meet. Entries are shared, so a full
// cache can start afresh under a paint that still holds one.
struct MaskCache {
    std::mutex lock;
    std::map<std::tuple<int, int, int>, std::shared_ptr<const SealMasks>> entries;
};

MaskCache &maskCache()
{
    static MaskCache cache;
    return cache;
}

std::shared_ptr<const SealMasks> sealMasks(int shape, int border, int px)
{
    // Pixel sizes follow the sizes stickers are shown at: few in practice,
    // but a sticker being resized would leave one entry per size it passed.
    MaskCache &cache = maskCache();
    const std::lock_guard guard(cache.lock);
    constexpr size_t kMaxEntries = 512;
    const auto key = std::make_tuple(shape, border, px);
    auto it = cache.entries.find(key);
    if (it != cache.entries.end())
        return it->second;
    if (cache.entries.size() >= kMaxEntries)
        cache.entries.clear();
    const QPainterPath &outline = stickerOutline(shape);
    const QPainterPath &engraving = stickerEngraving(shape, border);
    SealMasks m;
    m.outline = mask(px, [&](QPainter &p) { p.fillPath(outline, Qt::black); });
    m.wide = mask(px, [&](QPainter &p) { p.strokePath(engraving, pen(Qt::black, 1.0)); });
    m.foil = mask(px, [&](QPainter &p) {
        p.strokePath(outline, pen(Qt::black, 1.4));
        p.strokePath(engraving, pen(Qt::black, 0.5));
    });
    return cache.entries.emplace(key, std::make_shared<const SealMasks>(std::move(m))).first->second;
}

// Scratch pictures of one size, kept between paints (a paint that still
// holds the last one makes the next detach, so nothing drawn is lost): the
// layer a mask is filled through, and the sticker's picture, px × px inside
// a transparent frame of one pixel that keeps the resampler's taps free of
// bounds checks (only the inside is ever painted).
QImage &layerScratch(int px)
{
    thread_local QImage image;
    if (image.width() != px || image.height() != px)
        image = QImage(px, px, QImage::Format_ARGB32_Premultiplied);
    return image;
}

QImage &framedScratch(int px)
{
    thread_local QImage image;
    if (image.width() != px + 2 || image.height() != px + 2) {
        image = QImage(px + 2, px + 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return image;
}

// The raster engine hands a fill or blend of 96 rows or more to its thread
// pool in slices; for a picture this small waking the pool costs more than
// the work. Pictures are painted in bands of fewer rows instead.
constexpr int kBandRows = 88;

template <typename Paint> void forEachBand(int rows, Paint paint)
{
    for (int top = 0; top < rows; top += kBandRows)
        paint(QRect(0, top, rows, std::min(kBandRows, rows - top)));
}

// Fills the box with brush through a mask, over what target already holds
// (within the band).
void paintThroughMask(QPainter &target, const QImage &maskImage, const QBrush &brush, const QRect &band)
{
    const int px = maskImage.width();
    QImage &layer = layerScratch(px);
    {
        QPainter p(&layer);
        p.setClipRect(band);
        p.scale(px / 100.0, px / 100.0);
        p.setCompositionMode(QPainter::CompositionMode_Source); // every pixel anew
        p.fillRect(QRectF(0, 0, 100, 100), brush);
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, maskImage);
    }
    target.save();
    target.resetTransform();
    target.drawImage(1, 1, layer); // inside the frame
    target.restore();
}

// The side's length in device pixels under the painter's transform.
int devicePixels(const QPainter &painter, double side)
{
    const QTransform t = painter.deviceTransform();
    const double scale = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    const double px = std::ceil(side * (scale > 0 ? scale : 1) - 1e-6);
    return int(std::clamp(px, 1.0, 2048.0));
}

// The picture resampled through a projective map into device pixels: each
// device pixel's centre taken back into the picture and sampled bilinearly
// (premultiplied; outside the picture is transparent).
void resampleProjected(const QImage &framed, const QTransform &toDevice, const QRect &area, QImage &out)
{
    const QTransform back = toDevice.inverted();
    const int w = framed.width() - 2, h = framed.height() - 2;
    const auto *src = reinterpret_cast<const quint32 *>(framed.constBits());
    const qsizetype stride = framed.bytesPerLine() / 4;
    // In the framed picture: + 1 for the frame, − 0.5 to the taps' centres.
    // Held to ±1e6 (far outside any picture), also where the plane turns
    // edge-on (W ≤ 0), so that the fixed-point steps below cannot overflow.
    const auto sourceAt = [&back](double x, double y) {
        constexpr double far = 1e6;
        const double W = back.m13() * x + back.m23() * y + back.m33();
        if (!(W > 1e-9))
            return QPointF(-far, -far);
        const double u = (back.m11() * x + back.m21() * y + back.m31()) / W + 0.5;
        const double v = (back.m12() * x + back.m22() * y + back.m32()) / W + 0.5;
        return QPointF(std::isfinite(u) ? std::clamp(u, -far, far) : -far,
                       std::isfinite(v) ? std::clamp(v, -far, far) : -far);
    };
    // Exact every 16 pixels and linear between: the perspective of a tilted
    // sticker bends a row by far less than a hundredth of a pixel over that.
    constexpr int kRun = 16;
    const qint64 limitU = qint64(w + 1) << 16, limitV = qint64(h + 1) << 16;
    for (int row = 0; row < area.height(); ++row) {
        auto *line = reinterpret_cast<quint32 *>(out.scanLine(row));
        const double dy = area.top() + row + 0.5;
        QPointF from = sourceAt(area.left() + 0.5, dy);
        for (int col = 0; col < area.width(); col += kRun) {
            const int n = std::min(kRun, area.width() - col);
            const QPointF to = sourceAt(area.left() + col + n + 0.5, dy);
            qint64 u = qint64(std::llround(from.x() * 65536)), v = qint64(std::llround(from.y() * 65536));
            const qint64 du = qint64(std::llround((to.x() - from.x()) * 65536 / n));
            const qint64 dv = qint64(std::llround((to.y() - from.y()) * 65536 / n));
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                if (u < 0 || v < 0 || u >= limitU || v >= limitV) {
                    line[col + i] = 0;
                    continue;
                }
                const quint32 fx = quint32(u >> 8) & 0xFF, fy = quint32(v >> 8) & 0xFF;
                const quint32 *p = src + (v >> 16) * stride + (u >> 16);
                const quint32 a = p[0], b = p[1], c = p[stride], d = p[stride + 1];
                // Two channels at a time.
                const auto mix = [](quint32 p0, quint32 p1, quint32 t) {
                    const quint32 rb = ((p0 & 0xFF00FF) * (256 - t) + (p1 & 0xFF00FF) * t) >> 8;
                    const quint32 ag = ((p0 >> 8) & 0xFF00FF) * (256 - t) + ((p1 >> 8) & 0xFF00FF) * t;
                    return (rb & 0xFF00FF) | (ag & 0xFF00FF00);
                };
                line[col + i] = mix(mix(a, b, fx), mix(c, d, fx), fy);
            }
            from = to;
        }
    }
}

// Draws the framed px × px picture of the 100-unit box into the side × side
// square, turned by the tilt.
void drawPicture(QPainter &painter, const QImage &framed, double side, QPointF tilt, const StickerTurn &turn = {})
{
    const int px = framed.width() - 2;
    const QRectF inside(0, 0, px, px);
    const double s = side / px;
    const QTransform world = QTransform::fromScale(s, s) * stickerTiltTransform(side, tilt, turn) * painter.transform();
    const double dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QTransform toDevice = world * QTransform::fromScale(dpr, dpr);
    painter.save();
    if (toDevice.type() == QTransform::TxProject) {
        // Resampled here (the raster engine's perspective path costs more
        // than the rest of the sticker), then laid on the device's pixels.
        const QRect area = toDevice.mapRect(inside).toAlignedRect().intersected(QRect(-4096, -4096, 8192, 8192));
        thread_local QImage out;
        if (out.size() != area.size())
            out = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        if (!area.isEmpty()) {
            resampleProjected(framed, toDevice, area, out);
            out.setDevicePixelRatio(dpr);
            painter.resetTransform();
            for (int top = 0; top < area.height(); top += kBandRows) {
                const int rows = std::min(kBandRows, area.height() - top);
                painter.drawImage(QRectF(area.left() / dpr, (area.top() + top) / dpr, area.width() / dpr, rows / dpr),
                                  out, QRectF(0, top, area.width(), rows));
            }
        }
        painter.restore();
        return;
    }
    // The device rows it covers, in bands (clip rectangles are given in the
    // device's logical pixels once the world transform is reset).
    const QRect rows = toDevice.mapRect(inside).toAlignedRect();
    for (int top = rows.top(); top <= rows.bottom(); top += kBandRows) {
        painter.resetTransform();
        const QRectF band(rows.left() / dpr, top / dpr, rows.width() / dpr,
                          std::min(kBandRows, rows.bottom() + 1 - top) / dpr);
        painter.setClipRect(band, Qt::IntersectClip);
        painter.setTransform(world);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(inside, framed, inside.translated(1, 1));
        painter.restore();
        painter.save();
    }
    painter.restore();
}

// ---- the bot's chip --------------------------------------------------------------

QPainterPath chamfered(double l, double t, double r, double b, double c)
{
    QPainterPath path;
    path.moveTo(l + c, t);
    path.lineTo(r - c, t);
    path.lineTo(r, t + c);
    path.lineTo(r, b - c);
    path.lineTo(r - c, b);
    path.lineTo(l + c, b);
    path.lineTo(l, b - c);
    path.lineTo(l, t + c);
    path.closeSubpath();
    return path;
}

const QPainterPath &platePath()
{
    static const QPainterPath path = chamfered(9, 9, 91, 91, 13);
    return path;
}

const QPainterPath &innerPath()
{
    static const QPainterPath path = chamfered(14.5, 14.5, 85.5, 85.5, 9);
    return path;
}

QFont textFont(const QStringList &families, int pixelSize, QFont::Weight weight, double spacing)
{
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

const SealText &botLabel()
{
    thread_local const SealText label(QStringLiteral("BOT"),
                                      textFont({QStringLiteral("Menlo"), QStringLiteral("Roboto Mono"),
                                                QStringLiteral("monospace"), QStringLiteral("sans-serif")},
                                               13, QFont::Bold, 1.5));
    return label;
}

void ensureFonts()
{
    // Registering needs the application; until there is one, try again next time.
    static bool registered = false;
    if (registered || !QGuiApplication::instance())
        return;
    registerStickerFonts();
    registered = true;
}

} // namespace

// ---- texts ------------------------------------------------------------------------

SealText::SealText(const QString &text, const QFont &font)
{
    QString shaped = text;
    shaped.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(shaped);
    m_layout.setFont(font);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    double width = 0, y = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(1e6); // no width limit
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    m_layout.endLayout();
    // Centre every line on x = 0.
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        QTextLine line = m_layout.lineAt(i);
        line.setPosition(QPointF(-line.naturalTextWidth() / 2, line.position().y()));
    }
    m_size = QSizeF(width, y);
    for (const QGlyphRun &run : m_layout.glyphRuns())
        m_colourGlyphs = m_colourGlyphs || run.rawFont().familyName() == TextStyle::emojiFamily();
}

void SealText::draw(QPainter &painter, QPointF centre) const
{
    m_layout.draw(&painter, centre - QPointF(0, m_size.height() / 2));
}

QString stickerGlyphText(const QString &glyph)
{
    const QStringList parts = StickerSpec::graphemes(glyph);
    const auto han = [](const QString &g) {
        const QList<uint> points = g.toUcs4();
        return points.size() == 1 && QChar::script(points.first()) == QChar::Script_Han;
    };
    if (parts.size() == 4 && std::all_of(parts.begin(), parts.end(), han))
        return parts.at(0) + parts.at(1) + QLatin1Char('\n') + parts.at(2) + parts.at(3);
    return glyph;
}

QString botNameText(const QString &name)
{
    const QStringList parts = StickerSpec::graphemes(name.trimmed());
    if (parts.isEmpty())
        return QStringLiteral("AI");
    return parts.mid(0, 2).join(QString());
}

int botSeed(const QString &userId)
{
    return int(StickerSpec::hashOf(userId));
}

StickerTexts StickerTexts::forPerson(const StickerStyle &style)
{
    ensureFonts();
    StickerTexts texts;
    texts.laidOutText = style.glyph;
    texts.laidOutFont = style.font;
    const QColor colour = style.textColor();
    texts.laidOutColor = colour.rgba();
    texts.glyphText = stickerGlyphText(style.glyph);
    auto layout = std::make_shared<StickerTextLayout>();
    layout->glyph.emplace(texts.glyphText, textFont(stickerFamilies(style.font), 39, QFont::Normal, 0));
    const QSizeF size = layout->glyph->size();
    layout->glyphColor = colour;
    texts.glyphScale = std::min({1.0, 52 / std::max(size.width(), 1.0), 52 / std::max(size.height(), 1.0)});
    texts.layout = std::move(layout);
    return texts;
}

StickerTexts StickerTexts::forBot(const QString &name)
{
    ensureFonts();
    StickerTexts texts;
    texts.bot = true;
    texts.botName = botNameText(name);
    texts.laidOutText = texts.botName; // what is shown: another name with the same start keeps it
    auto layout = std::make_shared<StickerTextLayout>();
    layout->name.emplace(texts.botName, textFont({}, 16, QFont::DemiBold, 0.4));
    const QSizeF size = layout->name->size();
    texts.nameScale = std::min(1.0, 56 / std::max(size.width(), 1.0));
    texts.layout = std::move(layout);
    return texts;
}

bool StickerTexts::holdsFor(const StickerStyle &style) const
{
    return layout && !bot && laidOutText == style.glyph && laidOutFont == style.font &&
           laidOutColor == style.textColor().rgba();
}

bool StickerTexts::holdsForBot(const QString &name) const
{
    return layout && bot && laidOutText == botNameText(name);
}

QString stickerAccessibleName(const TicketSigner &signer)
{
    return signer.isBot ? signer.name + QStringLiteral("的 Bot 确认印章") : signer.name + QStringLiteral("的确认贴纸");
}

// ---- painters -----------------------------------------------------------------------

QTransform stickerTiltTransform(double side, QPointF tilt, const StickerTurn &turn)
{
    if (tilt.isNull())
        return {};
    // The light follows any tilt; the turn stays within the nominal range,
    // where the plane never turns edge-on.
    tilt = QPointF(std::clamp(tilt.x(), -turn.limit, turn.limit), std::clamp(tilt.y(), -turn.limit, turn.limit));
    QMatrix4x4 perspective;
    perspective(3, 2) = float(turn.perspective);
    QMatrix4x4 m;
    m.translate(float(side / 2), float(side / 2));
    m *= perspective;
    m.rotate(float(qRadiansToDegrees(-turn.aboutX * tilt.y())), 1, 0, 0);
    m.rotate(float(qRadiansToDegrees(turn.aboutY * tilt.x())), 0, 1, 0);
    m.translate(float(-side / 2), float(-side / 2));
    return m.toTransform(0);
}

int stickerMaskCacheSize()
{
    MaskCache &cache = maskCache();
    const std::lock_guard guard(cache.lock);
    return int(cache.entries.size());
}

void paintStickerSeal(QPainter &painter, const StickerStyle &style, const StickerTexts &texts, double side,
                      QPointF tilt, const StickerTurn &turn)
{
    if (side <= 0)
        return;
    const int px = devicePixels(painter, side);
    const std::shared_ptr<const SealMasks> kept = sealMasks(style.shape, style.border, px);
    const SealMasks &masks = *kept;
    const SealColours colours = sealColours(style, tilt);
    QImage &picture = framedScratch(px);
    forEachBand(px, [&](const QRect &band) {
        QPainter p(&picture);
        p.setClipRect(band.translated(1, 1));
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.translate(1, 1);
        p.scale(px / 100.0, px / 100.0);
        const QRectF box(0, 0, 100, 100);
        p.setCompositionMode(QPainter::CompositionMode_Source); // the ground covers the box
        p.fillRect(box, colours.ground);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillRect(box, colours.sheen);
        // The dark stroke under both foil lines: the outline's foil edge
        // shares one mask with the engraving's (they meet nowhere but on a
        // feather's tip), so it lands after the dark stroke, not before.
        paintThroughMask(p, masks.wide, colours.engraving, band);
        paintThroughMask(p, masks.foil, colours.foil, band);
        paintGlyph(p, texts);
        // Everything is cut to the outline.
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(1, 1, masks.outline);
    });
    drawPicture(painter, picture, side, tilt, turn);
}

void paintStickerSealUncached(QPainter &painter, const StickerStyle &style, const StickerTexts &texts, double side,
                              QPointF tilt, const StickerTurn &turn)
{
    if (side <= 0)
        return;
    const QPainterPath outline = buildStickerOutline(style.shape);
    const QPainterPath engraving = buildStickerEngraving(style.shape, style.border);
    const SealColours colours = sealColours(style, tilt);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setTransform(stickerTiltTransform(side, tilt, turn) * painter.transform());
    painter.scale(side / 100, side / 100);
    painter.fillPath(outline, colours.ground);
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.fillRect(QRectF(0, 0, 100, 100), colours.sheen);
    painter.strokePath(engraving, pen(colours.engraving, 1.0));
    painter.strokePath(outline, pen(colours.foil, 1.4));
    painter.strokePath(engraving, pen(colours.foil, 0.5));
    paintGlyph(painter, texts);
    painter.restore();
}

void paintBotChipSeal(QPainter &painter, const QString &userId, const StickerTexts &texts, double side, QPointF tilt)
{
    if (side <= 0)
        return;
    const int px = devicePixels(painter, side);
    const int seed = botSeed(userId);
    const double theta = qDegreesToRadians(double(std::abs(seed) % 40 + 25)) + 0.65 * tilt.x() + 0.42 * tilt.y();
    const QPointF d(std::cos(theta), std::sin(theta));
    QImage &picture = framedScratch(px);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setClipRect(QRect(1, 1, px, px));
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.translate(1, 1);
        p.scale(px / 100.0, px / 100.0);
        p.setPen(Qt::NoPen);

        // Pins, three a side.
        p.setBrush(evenly(d, {QColor::fromRgba(0xFF6B7B99), QColor::fromRgba(0xFFC5DCFF), QColor::fromRgba(0xFF7B89B8),
                              QColor::fromRgba(0xFF9DEEFF)}));
        for (double v : {34.0, 50.0, 66.0}) {
            for (const QRectF &r : {QRectF(QPointF(v - 2.1, 2.25), QPointF(v + 2.1, 8.75)),
                                    QRectF(QPointF(v - 2.1, 91.25), QPointF(v + 2.1, 97.75)),
                                    QRectF(QPointF(2.25, v - 2.1), QPointF(8.75, v + 2.1)),
                                    QRectF(QPointF(91.25, v - 2.1), QPointF(97.75, v + 2.1))})
                p.drawRoundedRect(r, 1.2, 1.2);
        }

        // The plate.
        QLinearGradient plate(QPointF(0, 0), QPointF(100, 100));
        plate.setColorAt(0, QColor::fromRgba(0xFF172034));
        plate.setColorAt(0.5, QColor::fromRgba(0xFF232847));
        plate.setColorAt(1, QColor::fromRgba(0xFF1A2A3E));
        p.fillPath(platePath(), plate);

        p.save();
        p.setClipPath(platePath());
        QLinearGradient sheen = across(d);
        sheen.setColorAt(0, alpha(0xFF64E3FF, 0.10));
        sheen.setColorAt(0.34, alpha(0xFF9C8CFF, 0.20));
        sheen.setColorAt(0.51, alpha(0xFFFFFFFF, 0.36));
        sheen.setColorAt(0.68, alpha(0xFF66B8FF, 0.18));
        sheen.setColorAt(1.0, alpha(0xFF8378FF, 0.10));
        p.fillRect(QRectF(0, 0, 100, 100), sheen);

        const QLinearGradient foil = evenly(d, {QColor::fromRgba(0xFF7DDFFF), QColor::fromRgba(0xFFEBF5FF),
                                                QColor::fromRgba(0xFFA799FF), QColor::fromRgba(0xFF78C2FF)});
        p.strokePath(platePath(), pen(foil, 2.0));
        p.strokePath(innerPath(), pen(foil, 0.85));

        const QColor rivet = alpha(0xFF9CEBFF, 0.85);
        p.setBrush(rivet);
        for (QPointF c : {QPointF(20, 20), QPointF(80, 20), QPointF(20, 80), QPointF(80, 80)})
            p.drawEllipse(c, 1.5, 1.5);

        // The robot's head.
        QPen head(foil, 1.6);
        head.setCapStyle(Qt::RoundCap);
        head.setJoinStyle(Qt::RoundJoin);
        QPainterPath headPath;
        headPath.moveTo(50, 20.5);
        headPath.lineTo(50, 24.5);
        headPath.addRoundedRect(QRectF(QPointF(38.5, 24.5), QPointF(61.5, 37.5)), 3.5, 3.5);
        p.strokePath(headPath, head);
        p.setBrush(rivet);
        p.drawEllipse(QPointF(50, 19.8), 1.3, 1.3);
        p.setBrush(QColor::fromRgba(0xFF8CF2FF));
        p.drawEllipse(QPointF(45.5, 31), 1.9, 1.9);
        p.drawEllipse(QPointF(54.5, 31), 1.9, 1.9);

        // The label plate and "BOT".
        QPainterPath label;
        label.addRoundedRect(QRectF(QPointF(26, 43.5), QPointF(74, 60.5)), 8.5, 8.5);
        p.fillPath(label, alpha(0xFF6B7BFF, 0.32));
        p.strokePath(label, pen(foil, 1.0));
        p.setPen(QColor::fromRgba(0xFFF1F7FF));
        botLabel().draw(p, QPointF(50, 52));
        p.restore();

        if (texts.layout && texts.layout->name) {
            p.translate(50, 72.5);
            p.scale(texts.nameScale, texts.nameScale);
            p.setPen(QColor::fromRgba(0xFFDCE8FF));
            texts.layout->name->draw(p, QPointF(0, 0));
        }
    }
    drawPicture(painter, picture, side, tilt);
}

// ---- the sticker item -------------------------------------------------------------------

namespace {

boost::json::value toJson(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return v.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        // QML hands whole numbers over as doubles.
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
            return static_cast<std::int64_t>(d);
        return d;
    }
    case QMetaType::QString:
        return boost::json::string(v.toString().toStdString());
    default:
        return nullptr;
    }
}

} // namespace

TicketStickerItem::TicketStickerItem(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
    setSmooth(true);
    setImplicitSize(60, 60);
    resolve();
}

QVariantMap TicketStickerItem::sticker() const
{
    QVariantMap map;
    if (m_signer.sticker)
        for (const auto &member : *m_signer.sticker)
            map.insert(QString::fromUtf8(member.key().data(), qsizetype(member.key().size())),
                       toQVariant(member.value()));
    return map;
}

void TicketStickerItem::setSigner(const TicketSigner &signer)
{
    if (signer == m_signer)
        return;
    const TicketSigner before = m_signer;
    const StickerStyle style = m_style;
    const StickerTextLayout *layout = m_texts.layout.get();
    m_signer = signer;
    resolve();
    // A seal repaints for what it draws: the chip for its seed and name, the
    // sticker for its style and glyph (not for a new name beside them).
    const bool changed = m_signer.isBot != before.isBot || m_texts.layout.get() != layout ||
                         (m_signer.isBot ? m_signer.userId != before.userId : !(m_style == style));
    if (changed)
        update();
    applyAccessibility();
    emit signerChanged();
}

void TicketStickerItem::setUserId(const QString &id)
{
    TicketSigner s = m_signer;
    s.userId = id;
    setSigner(s);
}

void TicketStickerItem::setName(const QString &name)
{
    TicketSigner s = m_signer;
    s.name = name;
    setSigner(s);
}

void TicketStickerItem::setAvatarPreset(const QString &preset)
{
    TicketSigner s = m_signer;
    s.avatarPreset = preset.isEmpty() ? std::nullopt : std::optional<QString>(preset);
    setSigner(s);
}

void TicketStickerItem::setSticker(const QVariantMap &sticker)
{
    TicketSigner s = m_signer;
    if (sticker.isEmpty()) {
        s.sticker = std::nullopt;
    } else {
        boost::json::object map;
        for (auto it = sticker.cbegin(); it != sticker.cend(); ++it)
            map[it.key().toStdString()] = toJson(it.value());
        s.sticker = SharedJsonObject(std::move(map));
    }
    setSigner(s);
}

void TicketStickerItem::setIsBot(bool bot)
{
    TicketSigner s = m_signer;
    s.isBot = bot;
    setSigner(s);
}

void TicketStickerItem::setTilt(QPointF tilt)
{
    if (tilt == m_tilt)
        return;
    m_tilt = tilt;
    update();
    emit tiltChanged();
}

void TicketStickerItem::resolve()
{
    m_style = StickerStyle::of(m_signer);
    if (m_signer.isBot) {
        if (!m_texts.holdsForBot(m_signer.name))
            m_texts = StickerTexts::forBot(m_signer.name);
    } else if (!m_texts.holdsFor(m_style)) {
        m_texts = StickerTexts::forPerson(m_style);
    }
}

void TicketStickerItem::paint(QPainter *painter)
{
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    painter->translate((width() - side) / 2, (height() - side) / 2);
    if (m_signer.isBot)
        paintBotChipSeal(*painter, m_signer.userId, m_texts, side, m_tilt);
    else
        paintStickerSeal(*painter, m_style, m_texts, side, m_tilt,
                         m_deepTurn ? StickerTurn::editorPreview() : StickerTurn{});
}

void TicketStickerItem::setDeepTurn(bool deep)
{
    if (deep == m_deepTurn)
        return;
    m_deepTurn = deep;
    emit tiltChanged();
    if (!m_tilt.isNull())
        update();
}

void TicketStickerItem::componentComplete()
{
    PaintedPictureItem::componentComplete();
    applyAccessibility();
}

void TicketStickerItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    PaintedPictureItem::itemChange(change, value);
    // A sticker let go of (its parent going away) keeps its name.
    if (change == ItemParentHasChanged && value.item)
        applyAccessibility();
}

void TicketStickerItem::applyAccessibility()
{
    // The attached Accessible properties resolve through a QML context: the
    // item's own, or for a sticker made in C++ (the strip's) its parents'.
    QQmlContext *context = nullptr;
    for (QQuickItem *item = this; item && !context; item = item->parentItem())
        context = qmlContext(item);
    if (!context || !context->isValid())
        return;
    QQmlProperty role(this, QStringLiteral("Accessible.role"), context);
    if (role.isValid())
        role.write(int(QAccessible::Graphic));
    QQmlProperty name(this, QStringLiteral("Accessible.name"), context);
    if (name.isValid())
        name.write(accessibleName());
}

// ---- the strip --------------------------------------------------------------------------

namespace {

constexpr SpringCurve kStampSpring{{1.0, 460.0, 27.0}, 0.36};
constexpr double kSticker = 60;

QFont badgeFont()
{
    // Figures of one width: DejaVu Sans draws every digit on the same advance.
    QFont font = textFont({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}, 11, QFont::Bold, 0);
    return font;
}

} // namespace

StickerStripLayout stickerStripLayout(int signerCount, bool showAll, double progress)
{
    StickerStripLayout layout;
    layout.total = std::max(signerCount, 0);
    layout.shown = showAll ? layout.total : std::min(layout.total, 3);
    const int n = layout.shown;
    if (n == 0)
        return layout;
    if (!std::isfinite(progress))
        progress = 0;
    layout.natural = QSizeF((std::min(n, 3) - 1) * 38 + 72, ((n - 1) / 3 + 1) * 60 + 12);
    layout.k = n == 1 ? 1 : 0.72;
    const double span = 1 / (n + 0.6);
    for (int i = 0; i < n; ++i) {
        const double t = std::clamp((progress - 0.8 * i * span) / span, 0.0, 1.0);
        const double s = kStampSpring.transform(t);
        const double o = curves::easeOut.transform(t);
        const double sigma = i % 2 == 1 ? 1 : -1;
        StickerStripPlacement placement;
        placement.topLeft = QPointF(6 + 38 * (i % 3), 6 + 60 * (i / 3));
        placement.opacity = o;
        placement.scale = 1.35 - 0.35 * s;
        placement.rotationDegrees = sigma * (4 + 2 * (i % 3)) + qRadiansToDegrees((1 - s) * 0.2);
        layout.stickers.append(placement);
    }
    if (n < layout.total)
        layout.badge = QStringLiteral("+%1").arg(layout.total - n);
    layout.badgeOpacity = std::clamp(progress, 0.0, 1.0);
    return layout;
}

void paintStickerStrip(QPainter &painter, const QList<TicketSigner> &signers, double progress, QPointF tilt,
                       bool showAll)
{
    const StickerStripLayout layout = stickerStripLayout(int(signers.size()), showAll, progress);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(layout.k, layout.k);
    for (int i = 0; i < layout.shown; ++i) {
        const StickerStripPlacement &placement = layout.stickers.at(i);
        if (placement.opacity <= 0)
            continue;
        const TicketSigner &signer = signers.at(i);
        painter.save();
        painter.translate(placement.topLeft + QPointF(kSticker / 2, kSticker / 2));
        painter.rotate(placement.rotationDegrees);
        painter.scale(placement.scale, placement.scale);
        painter.translate(-kSticker / 2, -kSticker / 2);
        painter.setOpacity(painter.opacity() * placement.opacity);
        if (signer.isBot) {
            paintBotChipSeal(painter, signer.userId, StickerTexts::forBot(signer.name), kSticker, tilt);
        } else {
            const StickerStyle style = StickerStyle::of(signer);
            paintStickerSeal(painter, style, StickerTexts::forPerson(style), kSticker, tilt);
        }
        painter.restore();
    }
    if (!layout.badge.isEmpty() && layout.badgeOpacity > 0) {
        const QSizeF badge = TicketStickerBadgeItem::sizeFor(layout.badge);
        painter.save();
        painter.translate(layout.natural.width() + 4 - badge.width(), layout.natural.height() + 4 - badge.height());
        painter.setOpacity(painter.opacity() * layout.badgeOpacity);
        TicketStickerBadgeItem::paintBadge(painter, layout.badge);
        painter.restore();
    }
    painter.restore();
}

TicketStickerBadgeItem::TicketStickerBadgeItem(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

void TicketStickerBadgeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setSize(sizeFor(text));
    update();
}

QSizeF TicketStickerBadgeItem::sizeFor(const QString &text)
{
    return QSizeF(std::ceil(QFontMetricsF(badgeFont()).horizontalAdvance(text)) + 14, 20);
}

void TicketStickerBadgeItem::paintBadge(QPainter &painter, const QString &text)
{
    const QSizeF size = sizeFor(text);
    const QRectF box(QPointF(0, 0), size);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF14131A));
    painter.drawRoundedRect(box, 10, 10);
    // The edge lies inside the box.
    const QRectF edge = box.adjusted(0.375, 0.375, -0.375, -0.375);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(0x33FFFFFF), 0.75));
    painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    painter.setPen(Qt::white);
    painter.setFont(badgeFont());
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void TicketStickerBadgeItem::paint(QPainter *painter)
{
    paintBadge(*painter, m_text);
}

TicketStickerStripItem::TicketStickerStripItem(QQuickItem *parent) : QQuickItem(parent)
{
    m_content = new QQuickItem(this);
    m_content->setTransformOrigin(QQuickItem::TopLeft);
    m_badge = new TicketStickerBadgeItem(m_content);
    m_badge->setVisible(false);
    relayout();
}

void TicketStickerStripItem::setSigners(const QList<TicketSigner> &signers)
{
    if (signers == m_signers)
        return;
    m_signers = signers;
    rebuild();
}

void TicketStickerStripItem::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    relayout();
    emit progressChanged();
}

void TicketStickerStripItem::setTilt(QPointF tilt)
{
    if (tilt == m_tilt)
        return;
    m_tilt = tilt;
    for (TicketStickerItem *sticker : std::as_const(m_stickers))
        sticker->setTilt(tilt);
    emit tiltChanged();
}

void TicketStickerStripItem::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    m_showAll = showAll;
    rebuild();
    emit showAllChanged();
}

void TicketStickerStripItem::rebuild()
{
    const int shown = stickerStripLayout(int(m_signers.size()), m_showAll, 0).shown;
    while (m_stickers.size() > shown)
        delete m_stickers.takeLast();
    while (m_stickers.size() < shown) {
        auto *sticker = new TicketStickerItem(m_content);
        sticker->setSize(QSizeF(kSticker, kSticker));
        sticker->setTransformOrigin(QQuickItem::Center);
        m_stickers.append(sticker);
    }
    for (int i = 0; i < shown; ++i) {
        m_stickers.at(i)->setSigner(m_signers.at(i));
        m_stickers.at(i)->setTilt(m_tilt);
    }
    relayout();
}

void TicketStickerStripItem::relayout()
{
    const StickerStripLayout layout = stickerStripLayout(int(m_signers.size()), m_showAll, m_progress);
    setImplicitSize(layout.natural.width() * layout.k, layout.natural.height() * layout.k);
    m_content->setSize(layout.natural);
    m_content->setScale(layout.k);
    for (int i = 0; i < layout.shown && i < m_stickers.size(); ++i) {
        const StickerStripPlacement &placement = layout.stickers.at(i);
        TicketStickerItem *sticker = m_stickers.at(i);
        sticker->setPosition(placement.topLeft);
        sticker->setZ(i);
        sticker->setOpacity(placement.opacity);
        sticker->setVisible(placement.opacity > 0);
        sticker->setScale(placement.scale);
        sticker->setRotation(placement.rotationDegrees);
    }
    m_badge->setText(layout.badge);
    m_badge->setPosition(
        QPointF(layout.natural.width() + 4 - m_badge->width(), layout.natural.height() + 4 - m_badge->height()));
    m_badge->setZ(layout.shown + 1);
    m_badge->setOpacity(layout.badgeOpacity);
    m_badge->setVisible(!layout.badge.isEmpty() && layout.badgeOpacity > 0);
}

} // namespace orvane::tickets
