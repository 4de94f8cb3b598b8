/*
 * Lets a QPainter run as usual while its calls end up in a list. The painter gets the engine from
 * paintEngine(); the engine keeps the latest brush, pen and transform from updateState() and
 * stores a copy of them with each drawing call in ops. Geometry is mapped to device coordinates at
 * that moment, so later transforms do not affect it.
 */
#pragma once

#include <QBrush>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <vector>

namespace orvane::test {

// A paint device that draws nothing and remembers every drawing call with
// the state it was made in, so that tests can ask what a painter drew: how
// many fills, with which brushes, where, and whether a blurred image was used.
class PaintRecorder : public QPaintDevice {
public:
    // The engine fills this by position, so the order of the fields matters. Those that do not
    // belong to the kind stay empty, but brush and pen are set for every kind.
    struct Op {
        enum Kind { Path, Image, Text } kind;
        QPainterPath path; // in device coordinates
        QBrush brush;
        QPen pen;
        QRectF imageRect; // in device coordinates
        QString text;

        // A path drawn with both brush and pen counts as a stroke, not a fill; one with neither is
        // neither.
        bool isFill() const { return kind == Path && brush.style() != Qt::NoBrush && pen.style() == Qt::NoPen; }
        bool isStroke() const { return kind == Path && pen.style() != Qt::NoPen; }
        Qt::BrushStyle fillStyle() const { return brush.style(); }
    };

    explicit PaintRecorder(QSize size = QSize(400, 400)) : m_engine(this), m_size(size) {}

    // Qt asks for a mutable engine from a const method, hence the cast. The engine is a member, so
    // the recorder must outlive its painter.
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }
    const std::vector<Op> &ops() const { return m_engine.ops; }
    // Forgets the ops only; the engine's current brush, pen and transform remain.
    void clear() { m_engine.ops.clear(); }

    int count(Op::Kind kind) const
    {
        int n = 0;
        for (const Op &op : ops())
            n += op.kind == kind;
        return n;
    }
    int fillsWith(Qt::BrushStyle style) const
    {
        int n = 0;
        for (const Op &op : ops())
            n += op.isFill() && op.brush.style() == style;
        return n;
    }

protected:
    // Describes a 32-bit device of 96 dpi with a pixel ratio of 1.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Roughly the millimetres at 96 dpi: 400 pixels give 100, the exact value being about
            // 106.
            return m_size.width() / 4;
        case PdmHeightMM:
            return m_size.height() / 4;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claims all features so that QPainter has no missing one to emulate. Lines, rectangles
        // and ellipses are not overridden: the base class turns them into the path and polygon
        // calls below.
        explicit Engine(PaintRecorder *) : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // Only what is flagged as changed is taken over; the rest keeps its last value. Clip and
        // opacity are not followed, so an op does not show them.
        void updateState(const QPaintEngineState &s) override
        {
            const auto flags = s.state();
            if (flags & DirtyBrush)
                brush = s.brush();
            if (flags & DirtyPen)
                pen = s.pen();
            if (flags & DirtyTransform)
                transform = s.transform();
        }
        void drawPath(const QPainterPath &path) override
        {
            ops.push_back({Op::Path, transform.map(path), brush, pen, {}, {}});
        }
        void drawPolygon(const QPointF *points, int n, PolygonDrawMode mode) override
        {
            QPainterPath p;
            p.addPolygon(QPolygonF(QList<QPointF>(points, points + n)));
            if (mode != PolylineMode)
                p.closeSubpath();
            // A polyline is open and never filled, so it gets an empty brush whatever the painter
            // has set.
            QBrush b = mode == PolylineMode ? QBrush() : brush;
            ops.push_back({Op::Path, transform.map(p), b, pen, {}, {}});
        }
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
        {
            // Keeps where the image went, not its pixels. Under a rotation mapRect() gives the
            // bounding box.
            ops.push_back({Op::Image, {}, brush, pen, transform.mapRect(r), {}});
        }
        void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
            ops.push_back({Op::Image, {}, brush, pen, transform.mapRect(r), {}});
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // Only the position of the rectangle has a meaning here: the text's origin, with an
            // invalid size.
            Op op{Op::Text, {}, brush, pen, QRectF(transform.map(p), QSizeF()), item.text()};
            ops.push_back(op);
        }

        std::vector<Op> ops;
        QBrush brush;
        QPen pen;
        QTransform transform;
    };

    Engine m_engine;
    QSize m_size;
};

} // namespace orvane::test
