#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace orvane {

// An item drawn with QPainter, like QQuickPaintedItem, that keeps one copy of
// its pixels: the texture on screen. Each update() paints a fresh picture at
// the item's size (rounded to whole pixels) times the window's pixel ratio,
// hands it to the scene graph and lets it go.
//
// QQuickPaintedItem keeps its own picture beside the scene graph's; under
// the software renderer a change of size even leaves it two copies of the
// picture (the texture's and the one painted into after it), so a list of
// painted rows held two pictures per row.
//
// As with QQuickPaintedItem, `antialiasing` turns on smooth painting and
// `smooth` picks linear sampling when the picture is scaled.
class PaintedPictureItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedPictureItem(QQuickItem *parent = nullptr);

    // Draws the item in logical pixels, on a transparent picture.
    virtual void paint(QPainter *painter) = 0;
    // False while paint would leave the picture empty (a picture not decoded
    // yet): the item then holds no picture at all.
    virtual bool drawsSomething() const { return true; }

    // The picture a paint gives now, in device pixels at `dpr` (tests).
    QImage paintedPicture(qreal dpr) const;
    // The size in device pixels of the picture on screen (empty when none).
    QSize pictureSize() const { return m_pictureSize; }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void releaseResources() override;
    // For an item that draws its own nodes: the size of the picture it shows.
    void setShownPictureSize(QSize size) { m_pictureSize = size; }

private:
    QSize m_pictureSize;
};

} // namespace orvane
