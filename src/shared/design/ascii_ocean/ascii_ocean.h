#pragma once

#include "shared/design/ascii_ocean/ocean_hub.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {
class ClockTimer;
}

namespace orvane::ocean {

// The ambient ocean behind pages: the shared hub's frame, drawn over whatever
// lies beneath (it paints no background), filling its box. It takes no input
// and is not exposed to accessibility.
//
// Each visible view runs one 41 ms timer that advances the shared hub, while
// ambient motion is allowed, the item is visible in a window and the
// application is in the foreground (`animating`); otherwise it holds no timer
// and shows a still frame.
//
// Under a GPU scene graph the batch is one geometry node of atlas quads over
// an image node of the grid; under the software renderer the CPU blitter
// draws the same batch into the item's image.
class AsciiOcean : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)

public:
    static constexpr qint64 frameIntervalMs = 41; // about 24 frames a second

    explicit AsciiOcean(QQuickItem *parent = nullptr);
    ~AsciiOcean() override;

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool isAnimating() const { return bool(m_timer); }

    OceanHub *hub() const { return m_hub; }
    // The device pixel ratio the view draws at: the window's, at most 3.
    double devicePixelRatio() const;
    // What the CPU path draws for the item now: the hub's frame clipped to
    // the item's size (tests compare it with the GPU node).
    QImage cpuFrame() const;

signals:
    void darkChanged();
    void animatingChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void configureHub(const QQuickWindow *window);
    void syncTimer(const QQuickWindow *window);
    void queueStill();

    QPointer<OceanHub> m_hub;
    bool m_dark = false;
    bool m_stillQueued = false;
    std::unique_ptr<ClockTimer> m_timer;
    int m_gateToken = 0;
    int m_lifecycleToken = 0;
};

} // namespace orvane::ocean
