#include "features/tickets/presentation/paper/ticket_paper.h"

#include "core/qr/qr_code.h"
#include "features/tickets/presentation/outlines/ticket_outlines.h"
#include "features/tickets/presentation/paper/ticket_text.h"
#include "features/tickets/presentation/sticker/ticket_sticker.h"
#include "shared/design/canvas/blur.h"
#include "shared/design/canvas/color_alpha.h"

#include <QAccessible>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QQmlContext>
#include <QQmlProperty>
#include <cmath>
#include <memory>

namespace orvane::tickets {

// One layer of a ticket: a painted picture of its box, drawn by a painter in
// the card's coordinates.
class TicketLayerItem : public PaintedPictureItem {
public:
    TicketLayerItem(QQuickItem *parent, std::function<void(QPainter &)> painter)
        : PaintedPictureItem(parent), m_painter(std::move(painter))
    {
        setAntialiasing(true);
    }
    // Where the layer's box lies in the card (its picture's origin).
    // Repaints only when the box moves against the picture; a caller whose
    // picture changed calls update() itself.
    void setBox(const QRectF &box, QPointF origin)
    {
        const bool moved = origin != m_origin || box.size() != size();
        m_origin = origin;
        setPosition(box.topLeft());
        setSize(box.size());
        if (moved)
            update();
    }
    void paint(QPainter *painter) override
    {
        ++m_paints;
        painter->translate(-m_origin);
        m_painter(*painter);
    }
    int paints() const { return m_paints; }

private:
    std::function<void(QPainter &)> m_painter;
    QPointF m_origin;
    int m_paints = 0;
};

namespace {

constexpr double headerHeight = 54;
constexpr double sidePadding = 20;
constexpr double bodyWidth = ticketWidth - 2 * sidePadding;
// How far the era's edges reach into the paper at the bottom (medieval 3.4,
// modern teeth 2.4), with room for glyphs below their line.
constexpr double faceClipMargin = 8;

QColor rgba(QRgb c)
{
    return QColor::fromRgba(c);
}

QColor faded(QRgb c, double alpha)
{
    return canvas::withAlpha(QColor::fromRgba(c), alpha);
}

// The "好友" tag: its label and its box for a top-left corner.
TicketLabel tagLabel(const TicketSkin &skin)
{
    return ticketLabel(skin, 9.5, skin.accent, 1.25, 0, 700);
}
QSizeF tagSize(const TicketSkin &skin)
{
    const TicketLabel label = tagLabel(skin);
    return {label.width(QStringLiteral("好友")) + 10, label.boxHeight() + 2};
}
void paintTag(QPainter &painter, const TicketSkin &skin, const QRectF &box)
{
    painter.save();
    painter.setPen(QPen(faded(skin.accent, 0.55), 0.7));
    painter.setBrush(faded(skin.accent, 0.16));
    painter.drawRoundedRect(box.adjusted(0.35, 0.35, -0.35, -0.35), 4, 4);
    painter.restore();
    drawTicketLine(painter, tagLabel(skin), QStringLiteral("好友"), box.topLeft() + QPointF(5, 1));
}

// A check mark filling a 24-unit glyph box scaled into `box`.
QPainterPath checkMark(const QRectF &box)
{
    QPainterPath path;
    const auto at = [&](double x, double y) {
        return QPointF(box.left() + x * box.width() / 24, box.top() + y * box.height() / 24);
    };
    path.moveTo(at(9, 16.17));
    path.lineTo(at(4.83, 12));
    path.lineTo(at(3.41, 13.41));
    path.lineTo(at(9, 19));
    path.lineTo(at(21, 7));
    path.lineTo(at(19.59, 5.59));
    path.closeSubpath();
    return path;
}

struct Labels {
    TicketLabel headerTitle, date, kind, number, title, line, signer, more, note, metaLabel, metaValue;
};
Labels makeLabels(const TicketSkin &skin)
{
    return {
        ticketLabel(skin, 15, std::nullopt, 1.4, 0, 600),  ticketLabel(skin, 12, skin.inkMuted),
        ticketLabel(skin, 10.5, skin.inkMuted, 1.33, 1.7), ticketLabel(skin, 10.5, skin.inkMuted, 1.33, 1.2),
        ticketLabel(skin, 21, std::nullopt, 1.33, 0, 600), ticketLabel(skin, 13.5, skin.ink, 1.48),
        ticketLabel(skin, 12, skin.inkMuted, 1.67),        ticketLabel(skin, 12, skin.inkMuted, 1.5),
        ticketLabel(skin, 13.5, std::nullopt, 1.48),       ticketLabel(skin, 10.5, skin.inkMuted, 1.43, 0.8),
        ticketLabel(skin, 13.5, std::nullopt, 1.41),
    };
}

// The face's text styles of a skin, made once: skins are constants.
const Labels &labelsOf(const TicketSkin &skin)
{
    static QMutex mutex;
    static QHash<const TicketSkin *, std::shared_ptr<const Labels>> made;
    QMutexLocker lock(&mutex);
    auto it = made.find(&skin);
    if (it == made.end())
        it = made.insert(&skin, std::make_shared<const Labels>(makeLabels(skin)));
    return **it;
}

QString kindText(const TicketData &data)
{
    return data.kind == TicketKind::receipt ? QStringLiteral("任务回执") : QStringLiteral("任务单");
}

constexpr double lineMarkSide = 16;
constexpr double signerMaxWidth = 72;

// A row is as tall as its mark, its text and, when it has one, its signer.
double lineRowHeight(const Labels &l, bool signed_)
{
    return std::max({2 + lineMarkSide, l.line.boxHeight(), signed_ ? l.signer.boxHeight() : 0.0});
}

// The stamp marks' sizes and the slots'.
QSizeF stampSize(const TicketSkin &skin)
{
    switch (skin.era) {
    case TicketEra::medieval:
        return {60, 60};
    case TicketEra::industrial:
        return {104, 46};
    case TicketEra::modern: {
        const TicketLabel label = ticketLabel(skin, 13, skin.onAccent, 1.2, 0, 600);
        return {10 + 15 + 5 + label.width(QStringLiteral("已完成")) + 13, 30};
    }
    case TicketEra::future: {
        const TicketLabel label = ticketLabel(skin, 10.5, skin.accent, 1.2, 2.5);
        return {12 + label.width(QStringLiteral("VERIFIED")) + 12, 28};
    }
    }
    return {};
}
QSizeF slotSize(TicketEra era)
{
    switch (era) {
    case TicketEra::medieval:
        return {58, 58};
    case TicketEra::industrial:
        return {104, 46};
    case TicketEra::modern:
        return {86, 30};
    case TicketEra::future:
        return {100, 28};
    }
    return {};
}

void paintStampMarkAt(QPainter &painter, const TicketSkin &skin, const QRectF &box)
{
    const QRgb violet = skin.isDark ? 0xFFA996ED : 0xFF4B3391;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (skin.era) {
    case TicketEra::medieval: {
        QPainterPath disc;
        disc.addEllipse(box);
        canvas::fillPathBlurred(painter, disc.translated(0, 2), rgba(0x663C140A), 3 * 0.57735 + 0.5);
        painter.fillPath(disc, rgba(0xFFA3271F));
        painter.setPen(QPen(rgba(0xFFD8786D), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.center(), 21 - 0.75, 21 - 0.75);
        drawTicketLineIn(painter, ticketLabel(skin, 21, 0xFFFBE3D2, 1.1, 0, 600), QStringLiteral("讫"), box,
                         Qt::AlignCenter);
        break;
    }
    case TicketEra::industrial: {
        painter.setPen(QPen(rgba(violet), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        const TicketLabel top = ticketLabel(skin, 15, violet, 1.2, 3, 600);
        const TicketLabel bottom = ticketLabel(skin, 8.5, violet, 1.3, 1.5);
        const double h = top.boxHeight() + bottom.boxHeight();
        const double y = box.center().y() - h / 2;
        drawTicketLineIn(painter, top, QStringLiteral("办 讫"), QRectF(box.left(), y, box.width(), top.boxHeight()),
                         Qt::AlignCenter);
        drawTicketLineIn(painter, bottom, QStringLiteral("COMPLETED"),
                         QRectF(box.left(), y + top.boxHeight(), box.width(), bottom.boxHeight()), Qt::AlignCenter);
        break;
    }
    case TicketEra::modern: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(skin.isDark ? skin.accent : 0xFF007A5C));
        painter.drawRoundedRect(box, 15, 15);
        const QRectF check(box.left() + 10, box.center().y() - 7.5, 15, 15);
        painter.fillPath(checkMark(check), rgba(skin.onAccent));
        drawTicketLineIn(painter, ticketLabel(skin, 13, skin.onAccent, 1.2, 0, 600), QStringLiteral("已完成"),
                         QRectF(check.right() + 5, box.top(), box.right() - check.right() - 5, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    case TicketEra::future: {
        painter.setPen(QPen(rgba(skin.accent), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        drawTicketLineIn(painter, ticketLabel(skin, 10.5, skin.accent, 1.2, 2.5), QStringLiteral("VERIFIED"), box,
                         Qt::AlignCenter);
        break;
    }
    }
    painter.restore();
}

// The QR symbols of the ids drawn lately.
struct QrCache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const QrCode>> codes;
    // The modules as pixels, one a module, per id and ink.
    QHash<QPair<QString, QRgb>, QImage> pictures;
};
QrCache &qrCache()
{
    static QrCache cache;
    return cache;
}
constexpr int qrCacheLimit = 256;

QImage qrModules(const QString &taskId, QRgb ink);

} // namespace

TicketStampMark ticketStampMark(const TicketData &data)
{
    if (data.kind == TicketKind::order)
        return TicketStampMark::slot;
    return data.signers.isEmpty() ? TicketStampMark::stamp : TicketStampMark::none;
}

TicketStampPose ticketStampPose(double progress)
{
    const double v = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return {v, 1.8 - 0.8 * v};
}

double ticketStampTurn(TicketEra era)
{
    switch (era) {
    case TicketEra::medieval:
        return -10;
    case TicketEra::industrial:
        return -8;
    case TicketEra::modern:
    case TicketEra::future:
        break;
    }
    return 0;
}

QRectF ticketStampRect(const TicketCardSpec &spec)
{
    const TicketSkin &skin = *spec.skin;
    const QSizeF size = ticketStampMark(spec.data) == TicketStampMark::slot ? slotSize(skin.era) : stampSize(skin);
    return {ticketWidth - 18 - size.width(), spec.height - 20 - size.height(), size.width(), size.height()};
}

const QrCode &ticketQrCode(const QString &taskId)
{
    QrCache &cache = qrCache();
    QMutexLocker lock(&cache.mutex);
    auto it = cache.codes.find(taskId);
    if (it == cache.codes.end()) {
        // Kept for the process's life (a symbol is a few hundred bytes), so
        // that the reference handed out stays valid.
        it = cache.codes.insert(taskId, std::make_shared<const QrCode>(
                                            QrCode::encode(TicketCode::encode(taskId), QrErrorCorrection::medium)));
    }
    return **it;
}

namespace {

QImage qrModules(const QString &taskId, QRgb ink)
{
    const QrCode &code = ticketQrCode(taskId);
    QrCache &cache = qrCache();
    QMutexLocker lock(&cache.mutex);
    const QPair<QString, QRgb> key(taskId, ink);
    if (auto it = cache.pictures.constFind(key); it != cache.pictures.constEnd())
        return *it;
    QImage image(code.size(), code.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb dark = qPremultiply(ink);
    for (int y = 0; y < code.size(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < code.size(); ++x)
            row[x] = code.isDark(x, y) ? dark : 0;
    }
    if (cache.pictures.size() >= qrCacheLimit)
        cache.pictures.clear();
    cache.pictures.insert(key, image);
    return image;
}

} // namespace

void paintTicketQr(QPainter &painter, const TicketSkin &skin, const QString &taskId, const QRectF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(skin.qrBackground));
    // The modules keep 7 from the edge, clear of the corners' curve (which
    // leaves the edges 2.4 in at most): the rounded fill is the whole clip.
    painter.drawRoundedRect(box, 8, 8);
    if (taskId.isEmpty()) {
        painter.restore();
        return;
    }
    QImage modules;
    try {
        modules = qrModules(taskId, skin.qrForeground);
    } catch (const QrEncodeException &) {
        // An id too long for any symbol: the code's place stays blank.
        painter.restore();
        return;
    }
    QRectF target = box.adjusted(7, 7, -7, -7);
    const QTransform device = painter.deviceTransform();
    if (device.type() <= QTransform::TxScale && device.isInvertible()) {
        // The symbol's box on whole device pixels, so that the modules are
        // sharp and every one of them one or the other whole pixel count.
        const QRectF d = device.mapRect(target);
        target = device.inverted().mapRect(QRectF(QPointF(std::round(d.left()), std::round(d.top())),
                                                  QPointF(std::round(d.right()), std::round(d.bottom()))));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, modules);
    painter.restore();
}

namespace {

// Lays the face out; with a painter, draws it too.
TicketFaceLayout faceLayout(const TicketCardSpec &spec, QPainter *painter)
{
    const TicketSkin &skin = *spec.skin;
    const TicketData &data = spec.data;
    const Labels &l = labelsOf(skin);
    TicketFaceLayout out;
    out.crowded = !spec.tall() && data.lines.size() >= 3;
    out.titleMaxLines = out.crowded ? 2 : 4;

    // Header band.
    {
        const double rowTop = 5, rowHeight = headerHeight - 5;
        const double dateWidth = l.date.width(data.dateLabel);
        const QSizeF tag = tagSize(skin);
        double free = bodyWidth - 10 - dateWidth - (data.isDirect ? 8 + tag.width() : 0);
        free = std::max(0.0, free);
        out.headerTitle = l.headerTitle.elided(data.title, free);
        // The title takes the free width; the tag follows it, before the date.
        if (data.isDirect)
            out.headerTag = QRectF(QPointF(sidePadding + free + 8, rowTop + (rowHeight - tag.height()) / 2), tag);
        if (painter) {
            drawTicketLineIn(*painter, l.headerTitle, out.headerTitle, QRectF(sidePadding, rowTop, free, rowHeight));
            if (out.headerTag)
                paintTag(*painter, skin, *out.headerTag);
            drawTicketLineIn(*painter, l.date, data.dateLabel,
                             QRectF(ticketWidth - sidePadding - dateWidth, rowTop, dateWidth + 1, rowHeight));
        }
    }
    if (painter) {
        painter->save();
        painter->translate(12, headerHeight);
        paintPerforation(*painter, skin, ticketWidth - 24);
        painter->restore();
    }

    double y = headerHeight + 2 + 14;
    const double left = sidePadding, right = ticketWidth - sidePadding;
    // Kind and number.
    if (painter) {
        drawTicketLine(*painter, l.kind, kindText(data), {left, y});
        const QString number = QStringLiteral("No. ") + data.number();
        drawTicketLine(*painter, l.number, number, {right - l.number.width(number), y});
    }
    y += std::max(l.kind.boxHeight(), l.number.boxHeight());
    if (skin.era == TicketEra::industrial) {
        out.redRule = true;
        y += 7;
        if (painter)
            painter->fillRect(QRectF(left, y, bodyWidth, 2), rgba(skin.isDark ? 0xFFD66355 : 0xFFB8483B));
        y += 2;
    }
    // The large title.
    y += 8;
    const TicketParagraph title = layoutTicketParagraph(l.title, data.title, bodyWidth, out.titleMaxLines);
    out.titleLines = title.lines;
    if (painter)
        drawTicketParagraph(*painter, l.title, title, {left, y});
    y += title.height;
    y += 14;

    // Lines.
    for (const TicketLine &line : data.lines) {
        const double rowHeight = lineRowHeight(l, !line.signerName.isEmpty());
        ++out.lineRows;
        if (painter) {
            const QRectF mark(left, y + 2, lineMarkSide, lineMarkSide);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            if (line.confirmed) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(rgba(skin.accent));
                painter->drawEllipse(mark);
                painter->fillPath(checkMark(QRectF(mark.center() - QPointF(6, 6), QSizeF(12, 12))),
                                  rgba(skin.onAccent));
            } else {
                painter->setPen(QPen(rgba(skin.inkMuted), 1.5));
                painter->setBrush(Qt::NoBrush);
                painter->drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
            }
            painter->restore();
            double textRight = right;
            if (!line.signerName.isEmpty()) {
                const QString name = l.signer.elided(line.signerName, signerMaxWidth);
                const double w = l.signer.width(name);
                drawTicketLine(*painter, l.signer, name, {right - w, y});
                textRight = right - w - 8;
            }
            const double textLeft = left + lineMarkSide + 9;
            drawTicketLineIn(*painter, l.line, line.text, QRectF(textLeft, y, textRight - textLeft, l.line.boxHeight()),
                             Qt::AlignLeft | Qt::AlignTop);
        }
        y += rowHeight + 6;
    }
    if (data.moreCount > 0) {
        out.moreText = QStringLiteral("还有 %1 条").arg(data.moreCount);
        if (painter)
            drawTicketLine(*painter, l.more, out.moreText, {left, y});
        y += l.more.boxHeight();
    }
    if (data.lines.isEmpty() && spec.placeholderLines > 0) {
        const double free = bodyWidth - 12 - 8;
        for (int i = 0; i < spec.placeholderLines; ++i) {
            ++out.placeholderRows;
            if (painter) {
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(Qt::NoPen);
                painter->setBrush(faded(skin.inkMuted, 0.16));
                painter->drawEllipse(QRectF(left, y + 1, 12, 12));
                painter->setBrush(faded(skin.inkMuted, 0.13));
                const double bar = i % 2 == 0 ? free * 3 / 4 : free * 2 / 3;
                painter->drawRoundedRect(QRectF(left + 20, y, bar, 14), 4, 4);
                painter->restore();
            }
            y += 14 + 6;
        }
    }
    if (data.lines.isEmpty() && out.placeholderRows == 0 && !data.note.isEmpty()) {
        out.noteShown = true;
        const TicketParagraph note = layoutTicketParagraph(l.note, data.note, bodyWidth, 3);
        if (painter)
            drawTicketParagraph(*painter, l.note, note, {left, y});
        y += note.height;
    }
    y += 8;
    if (painter)
        painter->fillRect(QRectF(left, y, bodyWidth, 1), faded(skin.inkMuted, 0.28));
    y += 1 + 12;
    // Meta cells, two to a row.
    const double cellWidth = (bodyWidth - 12) / 2;
    for (qsizetype i = 0; i < data.meta.size(); i += 2) {
        for (qsizetype j = i; j < std::min(i + 2, data.meta.size()); ++j) {
            if (!painter)
                break;
            const double x = left + (j - i) * (cellWidth + 12);
            drawTicketLineIn(*painter, l.metaLabel, data.meta[j].first,
                             QRectF(x, y, cellWidth, l.metaLabel.boxHeight()), Qt::AlignLeft | Qt::AlignTop);
            drawTicketLineIn(*painter, l.metaValue, data.meta[j].second,
                             QRectF(x, y + l.metaLabel.boxHeight(), cellWidth, l.metaValue.boxHeight()),
                             Qt::AlignLeft | Qt::AlignTop);
        }
        y += l.metaLabel.boxHeight() + l.metaValue.boxHeight() + 8;
    }
    out.bottom = y;

    out.qr = QRectF(left, spec.height - 14 - ticketQrSide, ticketQrSide, ticketQrSide);
    out.mark = ticketStampMark(data);
    out.strip = data.kind == TicketKind::receipt && !data.signers.isEmpty();
    if (out.strip) {
        out.stripShowsAll = spec.tall();
        const StickerStripLayout strip = stickerStripLayout(int(data.signers.size()), out.stripShowsAll, spec.progress);
        const QSizeF size = strip.natural * strip.k;
        out.stripBox =
            QRectF(ticketWidth - 16 - size.width(), spec.height - 22 - size.height(), size.width(), size.height());
    }
    return out;
}

} // namespace

TicketFaceLayout ticketFaceLayout(const TicketCardSpec &spec)
{
    return faceLayout(spec, nullptr);
}

void paintTicketFace(QPainter &painter, const TicketCardSpec &spec)
{
    paintTicketFace(painter, spec, ticketPath(spec.skin->era, spec.height));
}

void paintTicketPaper(QPainter &painter, const TicketCardSpec &spec)
{
    const TicketSkin &skin = *spec.skin;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintTicketShadow(painter, skin, spec.height);
    painter.setPen(Qt::NoPen);
    painter.fillPath(ticketPath(skin.era, spec.height), rgba(skin.paper));
    painter.restore();
}

void paintTicketFace(QPainter &painter, const TicketCardSpec &spec, const QPainterPath &outline)
{
    const TicketSkin &skin = *spec.skin;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The face keeps 20 from the sides and 5 from the top, inside every
    // era's edge; only a column that runs to the bottom edge needs the
    // outline as its clip (clipping to a path costs every later fill).
    if (ticketFaceLayout(spec).bottom > spec.height - faceClipMargin)
        painter.setClipPath(outline, Qt::IntersectClip);
    const TicketFaceLayout layout = faceLayout(spec, &painter);
    paintTicketQr(painter, skin, spec.data.id, layout.qr);
    painter.restore();
}

void paintTicketStampMark(QPainter &painter, const TicketSkin &skin, TicketStampMark mark)
{
    switch (mark) {
    case TicketStampMark::none:
        return;
    case TicketStampMark::slot:
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        paintDashedOutline(painter, skin, slotSize(skin.era));
        painter.restore();
        return;
    case TicketStampMark::stamp:
        paintStampMarkAt(painter, skin, QRectF(QPointF(), stampSize(skin)));
        return;
    }
}

void paintTicketStamp(QPainter &painter, const TicketCardSpec &spec)
{
    const TicketStampMark mark = ticketStampMark(spec.data);
    if (mark == TicketStampMark::none)
        return;
    const QRectF box = ticketStampRect(spec);
    const TicketStampPose pose = mark == TicketStampMark::stamp ? ticketStampPose(spec.progress) : TicketStampPose{};
    if (pose.opacity <= 0)
        return;
    painter.save();
    painter.setClipPath(ticketPath(spec.skin->era, spec.height), Qt::IntersectClip);
    painter.setOpacity(painter.opacity() * pose.opacity);
    painter.translate(box.center());
    painter.rotate(ticketStampTurn(spec.skin->era));
    painter.scale(pose.scale, pose.scale);
    painter.translate(-box.width() / 2, -box.height() / 2);
    paintTicketStampMark(painter, *spec.skin, mark);
    painter.restore();
}

void paintTicketCard(QPainter &painter, const TicketCardSpec &spec)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintTicketPaper(painter, spec);
    paintTicketFace(painter, spec);
    paintTicketStamp(painter, spec);
    const TicketFaceLayout layout = ticketFaceLayout(spec);
    if (layout.strip) {
        painter.save();
        painter.setClipPath(ticketPath(spec.skin->era, spec.height), Qt::IntersectClip);
        painter.translate(layout.stripBox.topLeft());
        paintStickerStrip(painter, spec.data.signers, spec.progress, spec.tilt, layout.stripShowsAll);
        painter.restore();
    }
    painter.restore();
}

TicketStubTexts ticketStubTexts(const TicketData &data)
{
    TicketStubTexts texts;
    texts.title = data.title;
    QStringList parts;
    for (int i : {0, 2})
        if (i < data.meta.size() && !data.meta[i].second.isEmpty())
            parts.append(data.meta[i].second);
    texts.meta = parts.join(QStringLiteral(" · "));
    texts.completion = data.meta.size() > 1 && !data.meta[1].second.isEmpty()
                           ? QStringLiteral("完成于 ") + data.meta[1].second
                           : QStringLiteral("任务回执");
    texts.date = data.dateLabel;
    texts.number = QStringLiteral("No.") + data.number();
    return texts;
}

void paintTicketStub(QPainter &painter, const TicketData &data, const TicketSkin &skin, double width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintStub(painter, skin, width);
    const TicketStubTexts texts = ticketStubTexts(data);
    const TicketLabel title = ticketLabel(skin, 15.5, std::nullopt, 1.35, 0, 600);
    const TicketLabel meta = ticketLabel(skin, 12.5, skin.inkMuted, 1.4);
    const TicketLabel completion = ticketLabel(skin, 11.5, skin.inkMuted, 1.4);
    const double left = 16, right = std::max(left, width - 96 - 16);
    const QSizeF tag = tagSize(skin);
    const double titleRow = std::max(title.boxHeight(), data.isDirect ? tag.height() : 0.0);
    const double group = titleRow + 4 + meta.boxHeight() + 2 + completion.boxHeight();
    double y = (stubHeight - group) / 2;
    double titleLeft = left;
    if (data.isDirect) {
        paintTag(painter, skin, QRectF(QPointF(left, y + (titleRow - tag.height()) / 2), tag));
        titleLeft += tag.width() + 6;
    }
    drawTicketLineIn(painter, title, texts.title, QRectF(titleLeft, y, std::max(0.0, right - titleLeft), titleRow));
    y += titleRow + 4;
    drawTicketLineIn(painter, meta, texts.meta, QRectF(left, y, right - left, meta.boxHeight()));
    y += meta.boxHeight() + 2;
    drawTicketLineIn(painter, completion, texts.completion, QRectF(left, y, right - left, completion.boxHeight()));

    const TicketLabel date = ticketLabel(skin, 19, std::nullopt, 1.2, 0, 600);
    const TicketLabel number = ticketLabel(skin, 10, skin.inkMuted, 1.3, 0.4);
    const double column = width - 96;
    const double rightGroup = date.boxHeight() + 3 + number.boxHeight();
    const double top = (stubHeight - rightGroup) / 2;
    drawTicketLineIn(painter, date, texts.date, QRectF(column, top, 96, date.boxHeight()), Qt::AlignCenter);
    drawTicketLineIn(painter, number, texts.number, QRectF(column, top + date.boxHeight() + 3, 96, number.boxHeight()),
                     Qt::AlignCenter);
    painter.restore();
}

// The card item.

TicketCardItem::TicketCardItem(QQuickItem *parent) : QQuickItem(parent)
{
    m_spec.skin = &TicketSkin::of(m_era, m_dark);
    setImplicitSize(ticketWidth, m_spec.height);
    setWidth(ticketWidth);
    setHeight(m_spec.height);
    m_shadow = new TicketLayerItem(this, [this](QPainter &p) { paintTicketPaper(p, m_spec); });
    m_clip = new QQuickItem(this);
    m_clip->setClip(true);
    m_face = new TicketLayerItem(m_clip, [this](QPainter &p) { paintTicketFace(p, m_spec); });
    m_stamp = new TicketLayerItem(
        m_clip, [this](QPainter &p) { paintTicketStampMark(p, *m_spec.skin, ticketStampMark(m_spec.data)); });
    m_stamp->setTransformOrigin(QQuickItem::Center);
    m_strip = new TicketStickerStripItem(m_clip);
    m_qr = new QQuickItem(this);
    relayout();
}

TicketCardItem::~TicketCardItem() = default;

void TicketCardItem::setTicket(const TicketData &data)
{
    if (data == m_spec.data)
        return;
    const bool signersChanged = data.signers != m_spec.data.signers;
    m_spec.data = data;
    if (signersChanged)
        m_strip->setSigners(data.signers);
    relayout();
    emit ticketChanged();
}

void TicketCardItem::setEra(TicketEra era)
{
    if (era == m_era)
        return;
    m_era = era;
    m_spec.skin = &TicketSkin::of(m_era, m_dark);
    relayout();
    emit skinChanged();
}

void TicketCardItem::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    m_spec.skin = &TicketSkin::of(m_era, m_dark);
    relayout();
    emit skinChanged();
}

void TicketCardItem::setProgress(double progress)
{
    if (progress == m_spec.progress)
        return;
    m_spec.progress = progress;
    placeStamp();
    m_strip->setProgress(progress);
    emit progressChanged();
}

void TicketCardItem::setTilt(QPointF tilt)
{
    if (tilt == m_spec.tilt)
        return;
    m_spec.tilt = tilt;
    m_strip->setTilt(tilt);
    emit tiltChanged();
}

void TicketCardItem::setPlaceholderLines(int count)
{
    // The wallet shows up to eight; more would only cost layout.
    count = std::clamp(count, 0, 64);
    if (count == m_spec.placeholderLines)
        return;
    m_spec.placeholderLines = count;
    relayout();
    emit ticketChanged();
}

void TicketCardItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.height() != oldGeometry.height() && newGeometry.height() > 0 &&
        newGeometry.height() != m_spec.height) {
        m_spec.height = newGeometry.height();
        relayout();
    }
}

void TicketCardItem::componentComplete()
{
    QQuickItem::componentComplete();
    applyAccessibility();
}

void TicketCardItem::applyAccessibility()
{
    // The attached Accessible properties resolve through the context the card
    // was made in; its QR child has none of its own.
    QQmlContext *context = qmlContext(this);
    if (!context)
        return;
    QQmlProperty role(m_qr, QStringLiteral("Accessible.role"), context);
    if (role.isValid())
        role.write(int(QAccessible::Graphic));
    QQmlProperty name(m_qr, QStringLiteral("Accessible.name"), context);
    if (name.isValid())
        name.write(qrAccessibleName());
}

void TicketCardItem::relayout()
{
    const double h = m_spec.height;
    setImplicitSize(ticketWidth, h);
    // The shadow reaches past the card on every side.
    const QRectF shadowBox(-24, -24, ticketWidth + 48, h + 56);
    m_shadow->setBox(shadowBox, shadowBox.topLeft());
    if (m_shadowSkin != m_spec.skin || m_shadowHeight != h) {
        m_shadowSkin = m_spec.skin;
        m_shadowHeight = h;
        m_shadow->update();
    }
    m_clip->setPosition({0, 0});
    m_clip->setSize({ticketWidth, h});
    m_face->setBox(QRectF(0, 0, ticketWidth, h), {});
    m_face->update();
    const TicketFaceLayout layout = ticketFaceLayout(m_spec);
    m_qr->setPosition(layout.qr.topLeft());
    m_qr->setSize(layout.qr.size());
    m_strip->setVisible(layout.strip);
    if (layout.strip) {
        m_strip->setShowAll(layout.stripShowsAll);
        m_strip->setProgress(m_spec.progress);
        m_strip->setTilt(m_spec.tilt);
        m_strip->setPosition(layout.stripBox.topLeft());
        m_strip->setSize(layout.stripBox.size());
    }
    placeStamp();
    const int mark = int(ticketStampMark(m_spec.data));
    if (m_stampSkin != m_spec.skin || m_stampMark != mark) {
        m_stampSkin = m_spec.skin;
        m_stampMark = mark;
        m_stamp->update();
    }
}

void TicketCardItem::placeStamp()
{
    const TicketStampMark mark = ticketStampMark(m_spec.data);
    m_stamp->setVisible(mark != TicketStampMark::none);
    if (mark == TicketStampMark::none)
        return;
    const QRectF box = ticketStampRect(m_spec);
    // The mark's picture is its box and an even margin for the wax seal's
    // shadow, so that the layer turns and scales about the mark's centre.
    constexpr double margin = 8;
    const QRectF picture = box.adjusted(-margin, -margin, margin, margin);
    if (m_stamp->position() != picture.topLeft() || m_stamp->size() != picture.size())
        m_stamp->setBox(picture, QPointF(-margin, -margin));
    const TicketStampPose pose = mark == TicketStampMark::stamp ? ticketStampPose(m_spec.progress) : TicketStampPose{};
    m_stamp->setRotation(ticketStampTurn(m_spec.skin->era));
    m_stamp->setOpacity(pose.opacity);
    m_stamp->setScale(pose.scale);
}

int TicketCardItem::shadowPaintCount() const
{
    return m_shadow->paints();
}
int TicketCardItem::facePaintCount() const
{
    return m_face->paints();
}
int TicketCardItem::stampPaintCount() const
{
    return m_stamp->paints();
}
QQuickItem *TicketCardItem::stampLayer() const
{
    return m_stamp;
}

// The stub item.

TicketStubItem::TicketStubItem(QQuickItem *parent) : QQuickItem(parent)
{
    setImplicitHeight(stubHeight);
    m_layer = new TicketLayerItem(
        this, [this](QPainter &p) { paintTicketStub(p, m_data, TicketSkin::of(m_era, m_dark), width()); });
    relayout();
}

TicketStubItem::~TicketStubItem() = default;

void TicketStubItem::relayout()
{
    // The shadow reaches past the stub.
    const QRectF box(-12, -12, std::max(0.0, width()) + 24, stubHeight + 28);
    m_layer->setBox(box, box.topLeft());
}

void TicketStubItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void TicketStubItem::setTicket(const TicketData &data)
{
    if (data == m_data)
        return;
    m_data = data;
    m_layer->update();
    emit ticketChanged();
}

void TicketStubItem::setEra(TicketEra era)
{
    if (era == m_era)
        return;
    m_era = era;
    m_layer->update();
    emit skinChanged();
}

void TicketStubItem::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    m_layer->update();
    emit skinChanged();
}

int TicketStubItem::paintCount() const
{
    return m_layer->paints();
}

} // namespace orvane::tickets
