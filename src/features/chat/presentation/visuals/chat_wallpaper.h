#pragma once

#include "features/chat/application/visuals/chat_visual_rules.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The chat wallpaper of one preset: its fill, the doodle pattern and the
// brightness veil, filling the item. The pattern is one tile, rasterised on a
// worker at the window's pixel ratio (at most `pixelRatioCap`, never above 3)
// and drawn repeated; the tile is shared through the process's tile cache, so
// a resize draws the held tile again and rasterises nothing. Until the tile is
// there the wallpaper shows its fill alone.
//
// ChatBackdrop (QML) gives it the chosen settings and the palette.
class ChatWallpaper : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString presetId READ presetId WRITE setPresetId NOTIFY lookChanged FINAL)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor pageBackground READ pageBackground WRITE setPageBackground NOTIFY lookChanged FINAL)
    Q_PROPERTY(double pixelRatioCap READ pixelRatioCap WRITE setPixelRatioCap NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool patternReady READ patternReady NOTIFY patternReadyChanged FINAL)

public:
    explicit ChatWallpaper(QQuickItem *parent = nullptr);

    QString presetId() const { return m_presetId; }
    void setPresetId(const QString &id);
    double brightness() const { return m_brightness; }
    void setBrightness(double brightness);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor pageBackground() const { return m_pageBackground; }
    void setPageBackground(const QColor &color);
    double pixelRatioCap() const { return m_cap; }
    void setPixelRatioCap(double cap);

    const BackdropLook &look() const { return m_look; }
    bool isEmpty() const { return m_look.empty; }
    // The tile the pattern is drawn with is there (or no pattern is wanted).
    bool patternReady() const { return !m_look.ink || !m_tile.isNull(); }
    QImage tile() const { return m_tile; }
    // The pixel ratio the tile is made at: the window's, capped.
    double tileRatio() const;
    QString tileKey() const;

signals:
    void lookChanged();
    void patternReadyChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &next, const QRectF &previous) override;

private:
    void relook();
    void fetchTile();

    QString m_presetId = QStringLiteral("canvas");
    double m_brightness = 0;
    bool m_dark = false;
    QColor m_pageBackground = Qt::white;
    double m_cap = 3;

    BackdropLook m_look;
    QImage m_tile;
    QString m_tileKey;
    QString m_pendingKey;
    bool m_tileDirty = false;
    bool m_fillDirty = true;
};

} // namespace orvane::chat
